# The information area's lines and the screenshot names: portable rules of the table window.
target_sources(penta_core PRIVATE ClientInformation.cpp ClientInformation.h)
if(WIN32)
  # The information area, screenshots, option handlers, tray and boss key of the table window.
  target_sources(penta_win32 PRIVATE GobangClientInfo.cpp)
endif()
