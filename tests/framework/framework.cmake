if(WIN32)
  penta_add_test(framework_test SOURCES FrameworkTest.cpp LIBS penta_win32 penta_core)
endif()
