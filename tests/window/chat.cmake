if(WIN32)
  # The chat panel's input box: its edit field and colours.
  penta_add_test(chat_input_test SOURCES ChatInputTest.cpp LIBS penta_win32 penta_core)
endif()
