if(WIN32)
  # The stand-in hall with the real plug-in: self-play, two hosts on loopback, a lost server.
  penta_add_test(hall_e2e_test SOURCES HallTest.cpp LIBS penta_host penta_core)
  target_compile_definitions(hall_e2e_test PRIVATE
    HALL_PLUGIN="$<TARGET_FILE:Pentaclient>"
    HALL_HOST="$<TARGET_FILE:pentahost>"
    HALL_SERVER="$<TARGET_FILE:pentaserver>"
    HALL_BRAIN="$<TARGET_FILE:pbrain-pentaclient>"
    HALL_SILENT_BRAIN="$<TARGET_FILE:silent_brain>")
  add_executable(silent_brain SilentBrain.cpp)
  add_dependencies(hall_e2e_test Pentaclient pentahost pentaserver pbrain-pentaclient silent_brain)
  set_tests_properties(hall_e2e_test PROPERTIES TIMEOUT 600)
  # The host's bounds on a brain program that breaks the protocol.
  penta_add_test(hall_engine_test SOURCES EngineProcessTest.cpp LIBS penta_host)
  add_executable(rogue_brain RogueBrain.cpp)
  target_compile_definitions(hall_engine_test PRIVATE ROGUE_BRAIN="$<TARGET_FILE:rogue_brain>")
  add_dependencies(hall_engine_test rogue_brain)
endif()
if(WIN32)
  # The native table server (built by the native-asan tree) with two Windows hosts.
  set(PENTA_NATIVE_SERVER_PROGRAM ${CMAKE_SOURCE_DIR}/build/native-asan/tools/hall/pentaserver
      CACHE FILEPATH "The native table server the Windows hosts meet at in the end-to-end test")
  penta_add_wine_test(hall_native_server_test bash ${CMAKE_CURRENT_SOURCE_DIR}/NativeServer.sh
    $<TARGET_FILE:pentahost> $<TARGET_FILE:Pentaclient> ${PENTA_NATIVE_SERVER_PROGRAM})
  # tools/test.sh starts the tree's other Wine tests before the native tree is built.
  set_property(TEST hall_native_server_test APPEND PROPERTY LABELS native_server)
endif()
