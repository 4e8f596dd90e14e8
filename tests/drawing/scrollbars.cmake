if(NOT WIN32)
  # The skinned scroll bars' arithmetic.
  penta_add_test(controls_scrollbar_test SOURCES ScrollBarGeometryTest.cpp LIBS penta_core)
  if(TARGET penta_core_earlier)
    # The same in the earlier edition, whose thumb is the system's.
    penta_add_test(controls_scrollbar_earlier_test SOURCES ScrollBarGeometryTest.cpp LIBS penta_core_earlier)
  endif()
endif()
