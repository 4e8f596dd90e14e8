# Scroll-bar skinning: the bar arithmetic is portable, the overlays and the hook are Windows code.
target_sources(penta_core PRIVATE ScrollBarGeometry.cpp ScrollBarGeometry.h)
if(WIN32)
  target_sources(penta_win32 PRIVATE PluginScrollBar.cpp PluginScrollBar.h)
endif()
