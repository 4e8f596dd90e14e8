# The user list: its decisions are portable, its window is Windows code.
target_sources(penta_core PRIVATE
  UserListLogic.cpp UserListLogic.h)
if(WIN32)
  target_sources(penta_win32 PRIVATE
    PluginUser50.cpp PluginUser50.h
    UserView.cpp UserView.h)
endif()
