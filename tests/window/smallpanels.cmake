if(WIN32)
  # The action editor and the advice panel with the hub's recording fakes.
  penta_add_test(small_panels_window_test SOURCES SmallPanelsTest.cpp LIBS penta_win32 penta_core)
  target_compile_definitions(small_panels_window_test PRIVATE PENTA_DLL="$<TARGET_FILE:Pentaclient>")
  add_dependencies(small_panels_window_test Pentaclient)
endif()
