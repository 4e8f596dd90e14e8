# The information area, screenshots, option handlers, tray and boss key of the table
# window (the area's lines and the screenshot names are in panels/).
if(WIN32)
  target_sources(penta_win32 PRIVATE GobangClientInfo.cpp)
endif()
