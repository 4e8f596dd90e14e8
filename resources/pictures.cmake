# The module's pictures, cursors and icon: drawn at build time by tools/artgen into
# the build tree, listed in a generated resource script and linked into the DLL.
include(${CMAKE_SOURCE_DIR}/tools/artgen/artgen.cmake)

if(WIN32)
  set(penta_pictures_dir ${CMAKE_CURRENT_BINARY_DIR}/pictures)
  set(penta_pictures_rc ${penta_pictures_dir}/pictures.rc)
  add_custom_command(
    OUTPUT ${penta_pictures_rc}
    COMMAND ${PENTA_ARTGEN_PYTHON} -B ${PENTA_ARTGEN} --out ${penta_pictures_dir} --rc ${penta_pictures_rc}
    DEPENDS ${PENTA_ARTGEN_SOURCES}
    COMMENT "Drawing the module's pictures"
    VERBATIM)
  add_custom_target(penta_pictures DEPENDS ${penta_pictures_rc})
  add_dependencies(penta_win32 penta_pictures)
  # The script names its files relative to the pictures folder.
  set_source_files_properties(${penta_pictures_rc} TARGET_DIRECTORY penta_win32 PROPERTIES
    GENERATED TRUE INCLUDE_DIRECTORIES ${penta_pictures_dir})
  target_sources(penta_win32 PRIVATE ${penta_pictures_rc})
endif()
