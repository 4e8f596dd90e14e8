# Compile options of every target: warnings, text encoding and the compiler cache.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Sources are UTF-8; texts in the binary are GBK (code page 936) as the protocol holds them.
  # GB18030 encodes every GBK character with the same bytes and also covers the few
  # characters outside GBK that the standard headers use (<chrono> has "\u00b5s"), which
  # iconv's GBK table refuses.
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=GB18030)
else()
  # clang only knows UTF-8 as execution charset: literals stay UTF-8 in the fuzz build.
  add_compile_options(-finput-charset=UTF-8)
endif()

# Compiler cache: a fresh clone rebuilds only what changed since the last build on this
# machine (tools/test.sh sets CCACHE_BASEDIR so that paths inside the clone match).
find_program(PENTA_CCACHE ccache)
option(PENTA_USE_CCACHE "Compile through ccache when it is installed" ON)
if(PENTA_CCACHE AND PENTA_USE_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${PENTA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${PENTA_CCACHE})
endif()
