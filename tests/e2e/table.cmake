if(WIN32)
  # The table window: a whole game played through COM, pixels read from the screen.
  add_library(penta_table_driver STATIC TableDriver.cpp TableDriver.h)
  target_link_libraries(penta_table_driver PUBLIC penta_e2e_host PNG::PNG)
  penta_add_test(table_tests SOURCES TableTest.cpp LIBS penta_table_driver penta_core)
endif()
if(WIN32)
  penta_add_test(table_leaks SOURCES TableLeakTest.cpp LIBS penta_table_driver)
endif()
