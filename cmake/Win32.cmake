# Windows build: static runtimes (the DLL imports system DLLs only), the cross-built
# libpng and libjpeg-turbo from the set-up cache, GoogleTest from Debian's sources,
# and Wine as the emulator that runs test programs.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_link_options(-static -static-libgcc -static-libstdc++)

if(DEFINED ENV{PENTACLIENT_CACHE})
  set(PENTA_CACHE $ENV{PENTACLIENT_CACHE})
else()
  set(PENTA_CACHE $ENV{HOME}/.cache/pentaclient)
endif()
set(PENTA_WIN32_DEPS ${PENTA_CACHE}/win32-deps CACHE PATH "Cross-built libpng and libjpeg")
list(APPEND CMAKE_FIND_ROOT_PATH ${PENTA_WIN32_DEPS})

# MinGW's zlib package ships an import library beside the static one: take the static one.
set(ZLIB_USE_STATIC_LIBS ON)
if(ZLIB_LIBRARY_RELEASE MATCHES "\\.dll\\.a$")
  unset(ZLIB_LIBRARY_RELEASE CACHE)
endif()
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

# The current edition's Wine tests run in lanes (cmake/wine-lane.sh); the earlier
# edition's on a desktop of their own (cmake/wine-earlier.sh).
if(PENTA_EDITION STREQUAL "earlier")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/cmake/wine-earlier.sh)
else()
  set(PENTA_WINE_LANE sh ${CMAKE_SOURCE_DIR}/cmake/wine-lane.sh ${CMAKE_BINARY_DIR}/wine-desktop.lock)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PENTA_WINE_LANE} wine)
endif()

if(BUILD_TESTING)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Compiled for a quick build, as the test programs are (tests/CMakeLists.txt).
  foreach(library gtest gtest_main gmock gmock_main)
    target_compile_options(${library} PRIVATE -Og)
  endforeach()
endif()

# A test program that runs under Wine in the test driver's display and prefix. Wine
# programs share one desktop (focus, foreground window, screen captures), the prefix and
# the files beside the plug-in library, so the programs of one desktop take turns. The
# earlier edition's tree has one desktop; the current edition's tests each take one lane
# of "wine_desktops" (a display, a prefix and a copy of the library: tools/test.sh makes
# them), and take turns on the caller's desktop when CTest is given no lanes. A command
# that is not a program of the tree (a script that starts Wine programs) runs in the lane
# too.
# About how many seconds the longest Wine tests take: CTest starts the longest first, so
# that on a fresh clone the lanes end near together (later runs go by the times CTest
# recorded).
set(PENTA_WINE_TEST_SECONDS user_list_e2e=113 wine_figures_quick_pass=61 bridge_resource_tests=54
    table_leaks=51 chat_tests=44)
function(penta_add_wine_test name)
  if(PENTA_EDITION STREQUAL "earlier")
    add_test(NAME ${name} COMMAND ${ARGN})
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_desktop_earlier)
  else()
    list(GET ARGN 0 program)
    if(TARGET ${program})
      add_test(NAME ${name} COMMAND ${ARGN})
    else()
      add_test(NAME ${name} COMMAND ${PENTA_WINE_LANE} ${ARGN})
    endif()
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS wine_desktops:1)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS wine TIMEOUT 300)
  foreach(entry ${PENTA_WINE_TEST_SECONDS})
    if(entry MATCHES "^${name}=([0-9]+)$")
      set_tests_properties(${name} PROPERTIES COST ${CMAKE_MATCH_1})
    endif()
  endforeach()
endfunction()
