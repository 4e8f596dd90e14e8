if(NOT WIN32)
  # Actions, advice and events texts of the small panels.
  penta_add_test(panel_texts_test SOURCES PanelTextsTest.cpp LIBS penta_core)
endif()
