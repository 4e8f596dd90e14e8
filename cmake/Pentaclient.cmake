# The plug-in library: every win32 object library of the tree, the portable core,
# the resources and the export table by ordinal.
add_library(Pentaclient SHARED $<TARGET_OBJECTS:penta_win32>)
set_target_properties(Pentaclient PROPERTIES PREFIX "" OUTPUT_NAME Pentaclient LINKER_LANGUAGE CXX)
target_link_libraries(Pentaclient PRIVATE penta_win32 penta_core)
if(EXISTS ${CMAKE_SOURCE_DIR}/com/Pentaclient.def)
  target_sources(Pentaclient PRIVATE ${CMAKE_SOURCE_DIR}/com/Pentaclient.def)
endif()
target_link_options(Pentaclient PRIVATE -Wl,--enable-stdcall-fixup -Wl,--kill-at)
