if(WIN32)
  # The table window's information area, screenshots, boss key and size buttons.
  penta_add_test(table_info_tests SOURCES GobangClientInfoTest.cpp LIBS penta_table_driver penta_core comctl32)
endif()
