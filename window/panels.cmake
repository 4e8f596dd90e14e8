# The skinned panel windows of the table window.
if(WIN32)
  target_sources(penta_win32 PRIVATE
    PluginDialog50.cpp PluginDialog50.h
    SkinnedPanels.cpp SkinnedPanels.h)
endif()
