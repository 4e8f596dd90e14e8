if(WIN32)
  penta_add_test(dialog_test SOURCES PluginDialogTest.cpp LIBS penta_win32 penta_core)
endif()
