if(NOT WIN32)
  # The skinned scroll bars' arithmetic.
  penta_add_test(controls_scrollbar_test SOURCES ScrollBarGeometryTest.cpp LIBS penta_core)
endif()
