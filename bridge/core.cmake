# The hub of the plug-in bridge: portable, part of the core.
target_sources(penta_core PRIVATE
  CustomPlugin.h
  HostRequest.h
  Packets.h
  PluginPlatform.h
  PluginRecords.h
  PluginShare50.h)
