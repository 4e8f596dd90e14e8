if(WIN32)
  # The option, action-editor and events panels of the table window through COM.
  penta_add_test(small_panels_tests SOURCES SmallPanelsTest.cpp LIBS penta_table_driver penta_core)
endif()
