# The earlier edition: the skinned panel, whose frame narrows the area of aligned
# children, and the skinned scroll bars, whose thumb is the system's.
if(NOT PENTA_EDITION STREQUAL "earlier")
  return()
endif()
if(WIN32)
  penta_add_test(controls_test SOURCES ControlsTest.cpp LIBS penta_win32 penta_core)
  penta_add_test(controls_scrollbar_wine_test SOURCES PluginScrollBarTest.cpp LIBS penta_win32 penta_core)
endif()
