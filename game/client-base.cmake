# The game-client base: portable, part of the core.
target_sources(penta_core PRIVATE
  CustomPluginClient.cpp CustomPluginClient.h)
