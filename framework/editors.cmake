# The system's check box and multi-line edit, and the key/value grid.
if(WIN32)
  target_sources(penta_win32 PRIVATE
    EditControls.cpp EditControls.h
    ValueListEditor.cpp ValueListEditor.h)
endif()
