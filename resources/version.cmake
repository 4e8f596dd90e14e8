# The version block; its class ID and internal name come from a generated header.
if(WIN32)
  set(penta_identity_dir ${CMAKE_CURRENT_BINARY_DIR}/identity)
  file(CONFIGURE OUTPUT ${penta_identity_dir}/EditionIdentity.h CONTENT
    "#define PENTA_CLASS_ID \"${penta_class_id}\"\n#define PENTA_INTERNAL_NAME \"${penta_game_code}\"\n")
  target_sources(penta_win32 PRIVATE Version.rc)
  set_source_files_properties(Version.rc TARGET_DIRECTORY penta_win32 PROPERTIES
    INCLUDE_DIRECTORIES ${penta_identity_dir})
endif()
