# Warnings and text encoding for every target of the project.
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
