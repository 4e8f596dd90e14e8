if(WIN32)
  # The chat panel of the table window, driven through COM and read back from the rich-edit control.
  penta_add_test(chat_tests SOURCES ChatTest.cpp LIBS penta_table_driver)
endif()
