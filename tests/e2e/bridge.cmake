if(WIN32)
  penta_add_test(bridge_com_tests SOURCES BridgeComTest.cpp BridgeVtableTest.cpp LIBS penta_e2e_host)
  target_link_libraries(bridge_com_tests PRIVATE advapi32)
  # The second process of the same-table test.
  add_executable(bridge_marker_peer BridgeMarkerPeer.cpp)
  target_link_libraries(bridge_marker_peer PRIVATE penta_e2e_host)
  target_compile_definitions(bridge_com_tests PRIVATE PENTA_MARKER_PEER="$<TARGET_FILE:bridge_marker_peer>")
  add_dependencies(bridge_com_tests bridge_marker_peer)

  # The platform and the host adapter on their own, linked from the plug-in's objects.
  penta_add_test(bridge_platform_tests SOURCES BridgePlatformTest.cpp LIBS penta_e2e_host penta_win32 penta_core)

  # A hundred tables take a while under Wine: a program and a time limit of their own.
  penta_add_test(bridge_resource_tests SOURCES BridgeResourceTest.cpp LIBS penta_e2e_host)
  set_tests_properties(bridge_resource_tests PROPERTIES TIMEOUT 900)
endif()
