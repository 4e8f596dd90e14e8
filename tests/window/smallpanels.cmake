if(WIN32)
  # The action editor and the advice panel as the table window builds them, with the
  # hub's recording fakes.
  penta_add_test(small_panels_window_test SOURCES SmallPanelsTest.cpp LIBS penta_win32 penta_core)
endif()
