if(NOT WIN32)
  # The information area's lines and the screenshot names.
  penta_add_test(client_information_test SOURCES ClientInformationTest.cpp LIBS penta_core)
endif()
