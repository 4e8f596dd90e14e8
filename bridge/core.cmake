# The hub of the plug-in bridge: portable, part of the core.
target_sources(penta_core PRIVATE
  CustomPluginShare.cpp CustomPluginShare.h
  HostRequest.h
  HubChatLists.cpp HubChatLists.h
  HubPaths.cpp HubPaths.h
  HubUsers.cpp HubUsers.h
  HubText.cpp HubText.h
  Packets.cpp Packets.h
  SpeakerTrust.h
  PluginChatRouting.cpp
  PluginCommands.cpp
  PluginResults.cpp
  PluginShare50.h
  PluginUserMenu.cpp
  PluginUsers.cpp
  UserMenu.h)
