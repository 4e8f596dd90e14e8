# The chat panel (its text rules are in panels/).
if(WIN32)
  target_sources(penta_win32 PRIVATE PluginChat50.cpp PluginChat50.h)
endif()
