# The picture generator: Python 3 with Pillow from the system, never a private
# interpreter, so the pictures come out the same on every machine of the team.
set(PENTA_ARTGEN_PYTHON /usr/bin/python3 CACHE FILEPATH "Python 3 with Pillow for the picture generator")
set(PENTA_ARTGEN ${CMAKE_CURRENT_LIST_DIR}/artgen.py CACHE INTERNAL "")
file(GLOB _penta_artgen_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.py)
set(PENTA_ARTGEN_SOURCES ${_penta_artgen_sources} CACHE INTERNAL "")

# penta_host_pictures(<target> <folder>)
# A target that draws the stand-in host's pictures into <folder>: the face pictures
# Face/Big/<n>.png (42 x 42) and Face/Small/<n>.png (32 x 32) for n = 0..15, and
# UserIcons.bmp, sixteen 48 x 48 user icons side by side on fuchsia (the mask colour
# of the host's image list). The folder is the host directory the host reports.
function(penta_host_pictures target folder)
  add_custom_command(
    OUTPUT ${folder}/UserIcons.bmp
    COMMAND ${PENTA_ARTGEN_PYTHON} -B ${PENTA_ARTGEN} --host ${folder}
    DEPENDS ${PENTA_ARTGEN_SOURCES}
    COMMENT "Drawing the host's face pictures and user icons"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${folder}/UserIcons.bmp)
endfunction()
