# What the hub, the game client and the panels agree on: the panel contracts, the
# game client's and the hub's interfaces, the shared records and the wire numbers, and
# the platform services. Portable, part of the core; includes only common/.
target_sources(penta_core PRIVATE
  GameClient.h
  PanelBases.cpp PanelBases.h
  PluginHub.h
  PluginPlatform.cpp PluginPlatform.h
  PluginRecords.h)
