if(WIN32)
  penta_add_test(chat_controls_test SOURCES RichEdit2Test.cpp PictureViewTest.cpp LIBS penta_win32 penta_core)
endif()
