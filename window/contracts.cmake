# The panel contracts the hub calls: portable, part of the core.
target_sources(penta_core PRIVATE
  PanelBases.cpp PanelBases.h)
