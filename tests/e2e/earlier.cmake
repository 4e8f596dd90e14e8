# The earlier edition's own end-to-end tests (built in the win32-earlier tree only).
if(NOT PENTA_EDITION STREQUAL "earlier")
  return()
endif()
if(WIN32)
  add_library(penta_table_driver STATIC TableDriver.cpp TableDriver.h)
  target_link_libraries(penta_table_driver PUBLIC penta_e2e_host PNG::PNG)
  penta_add_test(earlier_edition_tests SOURCES EarlierEditionTest.cpp LIBS penta_table_driver penta_core version)
  target_compile_definitions(earlier_edition_tests PRIVATE PENTA_DLL="$<TARGET_FILE:Pentaclient>")
  penta_add_test(earlier_board_tests SOURCES EarlierBoardTest.cpp LIBS penta_table_driver penta_core)
  # The table window: size buttons, topic button, option panel, information area, captures.
  penta_add_test(earlier_window_tests SOURCES EarlierWindowTest.cpp LIBS penta_table_driver penta_core comctl32)

  # The 800 x 600 window's column.
  penta_add_test(small_layout_tests SOURCES SmallLayoutTest.cpp LIBS penta_table_driver penta_core)

  # The host binds the earlier library by position too: its slots and slot counts are the
  # current edition's.
  penta_add_test(earlier_binding_tests SOURCES BridgeVtableTest.cpp LIBS penta_e2e_host)

  # The earlier library, too, imports system libraries only.
  find_program(PENTA_OBJDUMP NAMES i686-w64-mingw32-objdump REQUIRED)
  add_test(NAME earlier_dll_imports_system_only
           COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${PENTA_OBJDUMP} -DDLL=$<TARGET_FILE:Pentaclient>
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckDllImports.cmake)
endif()
