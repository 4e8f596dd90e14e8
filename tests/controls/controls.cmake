if(WIN32)
  penta_add_test(controls_test SOURCES ControlsTest.cpp LIBS penta_win32 penta_core)
endif()
