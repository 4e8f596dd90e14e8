# Warnings and text encoding for every target of the project.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Sources are UTF-8; texts in the binary are GBK (code page 936) as the protocol holds them.
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=GBK)
else()
  # clang only knows UTF-8 as execution charset: literals stay UTF-8 in the fuzz build.
  add_compile_options(-finput-charset=UTF-8)
endif()
