# The chat's text rules are portable; the chat panel and its controls are Windows code.
target_sources(penta_core PRIVATE ChatText.cpp ChatText.h)
if(WIN32)
  target_sources(penta_win32 PRIVATE PluginChat50.cpp PluginChat50.h)
endif()
