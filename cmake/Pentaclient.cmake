# The plug-in library: every win32 object library of the tree, the portable core,
# the resources and the export table by ordinal.
add_library(Pentaclient SHARED)
set_target_properties(Pentaclient PROPERTIES PREFIX "" OUTPUT_NAME Pentaclient)
get_property(penta_parts GLOBAL PROPERTY PENTA_DLL_PARTS)
target_link_libraries(Pentaclient PRIVATE ${penta_parts})
if(EXISTS ${CMAKE_SOURCE_DIR}/bridge/Pentaclient.def)
  target_sources(Pentaclient PRIVATE ${CMAKE_SOURCE_DIR}/bridge/Pentaclient.def)
endif()
target_link_options(Pentaclient PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
