if(NOT WIN32)
  # The portable picture decoders.
  penta_add_test(framework_codec_test SOURCES ImageCodecTest.cpp LIBS penta_core)
endif()
