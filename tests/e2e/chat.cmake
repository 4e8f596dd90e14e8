if(WIN32)
  # The chat panel of the table window, driven through COM and read back from the rich-edit control.
  penta_add_test(chat_tests SOURCES ChatTest.cpp LIBS penta_table_driver)
  # The figure of 1000 chat lines through ReceiveCommand into the view.
  add_executable(chat_figures ChatFigures.cpp)
  target_link_libraries(chat_figures PRIVATE penta_table_driver)
endif()
