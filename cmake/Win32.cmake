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

if(PENTA_EDITION STREQUAL "earlier")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/cmake/wine-earlier.sh)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR wine)
endif()

if(BUILD_TESTING)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

# A test program that runs under Wine in the test driver's display and prefix. Wine
# programs share one desktop (focus, foreground window, screen captures) and the files
# beside their tree's library, so the programs of one tree take turns, while native and
# fuzz tests and, on a desktop of its own, the other edition's tree run beside them.
function(penta_add_wine_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES LABELS wine TIMEOUT 300 RESOURCE_LOCK wine_desktop_${PENTA_EDITION})
endfunction()
