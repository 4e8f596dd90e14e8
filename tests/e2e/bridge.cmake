if(WIN32)
  # The stand-in host that end-to-end tests drive the plug-in with.
  add_library(penta_e2e_host STATIC
    RecordingHost.cpp RecordingHost.h
    PluginFixture.cpp PluginFixture.h
    HandleCounter.cpp HandleCounter.h
    ${CMAKE_SOURCE_DIR}/common/GbkText.cpp)
  target_include_directories(penta_e2e_host PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(penta_e2e_host PRIVATE PENTA_DLL="$<TARGET_FILE:Pentaclient>")
  target_link_libraries(penta_e2e_host PUBLIC GTest::gtest ole32 oleaut32 user32 gdi32 advapi32)
  add_dependencies(penta_e2e_host Pentaclient)

  # The platform and the host adapter on their own, linked from the plug-in's objects.
  penta_add_test(bridge_platform_tests SOURCES bridge_platform_test.cpp LIBS penta_e2e_host penta_win32 penta_core)
endif()
