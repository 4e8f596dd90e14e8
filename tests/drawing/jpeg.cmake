if(NOT WIN32)
  # JPEG encoding of screenshots.
  penta_add_test(framework_jpeg_test SOURCES JpegEncoderTest.cpp LIBS penta_core)
endif()
