# The screen capture the table window's screenshot button, the host and the tests share.
if(WIN32)
  target_sources(penta_win32 PRIVATE ScreenCapture.cpp ScreenCapture.h)
endif()
