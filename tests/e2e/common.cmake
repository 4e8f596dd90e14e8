if(WIN32)
  # A resource-only library whose version block has another translation and no "Comments".
  add_library(common_sample_version SHARED CommonSampleVersion.cpp CommonSampleVersion.rc)
  set_target_properties(common_sample_version PROPERTIES PREFIX "")

  penta_add_test(common_windows_tests
    SOURCES CommonWindowsTest.cpp
            ${CMAKE_SOURCE_DIR}/framework/CommonFunctions50Win32.cpp
            ${CMAKE_SOURCE_DIR}/framework/GbkText.cpp
            ${CMAKE_SOURCE_DIR}/framework/MediaPlayer.cpp
    LIBS penta_core winmm version)
  target_compile_definitions(common_windows_tests PRIVATE
    PENTA_DLL="$<TARGET_FILE:Pentaclient>"
    PENTA_SAMPLE_DLL="$<TARGET_FILE:common_sample_version>")
  add_dependencies(common_windows_tests Pentaclient common_sample_version)

  # The plug-in is a 32-bit DLL that imports system libraries only: its C and C++
  # runtimes, zlib, libpng and libjpeg are linked in statically.
  find_program(PENTA_OBJDUMP NAMES i686-w64-mingw32-objdump REQUIRED)
  add_test(NAME common_dll_imports_system_only
           COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${PENTA_OBJDUMP} -DDLL=$<TARGET_FILE:Pentaclient>
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckDllImports.cmake)
endif()
