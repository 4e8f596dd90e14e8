if(WIN32)
  # The skinned menu's item drawing, by its pixels.
  penta_add_test(controls_menu_draw_test SOURCES MenuDrawTest.cpp LIBS penta_win32 penta_core)
endif()
