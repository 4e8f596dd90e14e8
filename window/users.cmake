# The user list's window (its decisions are in panels/).
if(WIN32)
  target_sources(penta_win32 PRIVATE
    PluginUser50.cpp PluginUser50.h
    UserView.cpp UserView.h)
endif()
