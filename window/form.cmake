# The table window.
if(WIN32)
  target_sources(penta_win32 PRIVATE GobangClientUnit.cpp GobangClientUnit.h)
endif()
