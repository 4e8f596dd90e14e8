# Includes every *.cmake file of the current source folder, in name order.
macro(penta_include_fragments)
  file(GLOB _penta_fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _penta_fragments)
  foreach(_penta_fragment ${_penta_fragments})
    include(${_penta_fragment})
  endforeach()
endmacro()
