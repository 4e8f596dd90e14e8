if(WIN32)
  # The pictures, cursors and icon linked into the DLL, read back through the
  # resource functions as the board and the window load them.
  penta_add_test(art_resources_tests SOURCES ArtResourcesTest.cpp LIBS user32 gdi32 JPEG::JPEG)
  target_compile_definitions(art_resources_tests PRIVATE PENTA_DLL="$<TARGET_FILE:Pentaclient>")
  add_dependencies(art_resources_tests Pentaclient)
endif()
