if(NOT WIN32)
  # The portable pixel arithmetic of the skinned controls.
  penta_add_test(controls_pixels_test SOURCES SkinPixelsTest.cpp LIBS penta_core)
endif()
