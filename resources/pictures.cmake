# The module's pictures, cursors and icon: drawn at build time by tools/artgen into
# the build tree, listed in a generated resource script and linked into the DLL.
include(${CMAKE_SOURCE_DIR}/tools/artgen/artgen.cmake)

if(WIN32)
  set(penta_pictures_dir ${CMAKE_CURRENT_BINARY_DIR}/pictures)
  set(penta_pictures_rc ${penta_pictures_dir}/pictures.rc)
  add_custom_command(
    OUTPUT ${penta_pictures_rc}
    COMMAND ${CMAKE_COMMAND} -E env PENTA_ARTGEN_EDITION=${PENTA_EDITION}
            ${PENTA_ARTGEN_PYTHON} -B ${PENTA_ARTGEN} --out ${penta_pictures_dir} --rc ${penta_pictures_rc}
    DEPENDS ${PENTA_ARTGEN_SOURCES}
    COMMENT "Drawing the module's pictures"
    VERBATIM)

  # The plug-in's own folder beside the DLL: Image/<class id>/ holds the window icon
  # (<internal name>.bmp) and the logo face (Logo1.png) that the plug-in reads at
  # table start. The class ID and the internal name are the edition's (version.cmake).
  set(penta_plugin_icon ${CMAKE_BINARY_DIR}/Image/${penta_class_id}/${penta_game_code}.bmp)
  add_custom_command(
    OUTPUT ${penta_plugin_icon}
    COMMAND ${PENTA_ARTGEN_PYTHON} -B ${PENTA_ARTGEN} --plugin ${CMAKE_BINARY_DIR}
            --class-id ${penta_class_id} --game-code ${penta_game_code}
    DEPENDS ${PENTA_ARTGEN_SOURCES}
    COMMENT "Drawing the plug-in folder's icon and logo"
    VERBATIM)

  add_custom_target(penta_pictures DEPENDS ${penta_pictures_rc} ${penta_plugin_icon})
  add_dependencies(penta_win32 penta_pictures)
  # The script names its files relative to the pictures folder.
  set_source_files_properties(${penta_pictures_rc} TARGET_DIRECTORY penta_win32 PROPERTIES
    GENERATED TRUE INCLUDE_DIRECTORIES ${penta_pictures_dir})
  target_sources(penta_win32 PRIVATE ${penta_pictures_rc})
endif()

# Natively, one test draws every picture (the generator refuses a picture of the
# wrong size, a solid picture with holes or two resources of one name) and checks
# that the committed resource table matches what it draws.
if(BUILD_TESTING AND NOT WIN32 AND NOT PENTA_FUZZ)
  add_test(NAME artgen_pictures
           COMMAND ${PENTA_ARTGEN_PYTHON} -B ${PENTA_ARTGEN} --out ${CMAKE_CURRENT_BINARY_DIR}/artgen-check
                   --check-table ${CMAKE_SOURCE_DIR}/docs/resources.md)
endif()
