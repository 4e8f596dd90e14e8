if(WIN32)
  penta_add_test(controls_scrollbar_wine_test SOURCES PluginScrollBarTest.cpp LIBS penta_win32 penta_core)
endif()
