if(NOT WIN32)
  # The skinned menu's measure rule.
  penta_add_test(controls_menu_test SOURCES MenuLayoutTest.cpp LIBS penta_core)
endif()
