# The chat's controls: the rich chat view, the picture grid and the popup box.
if(WIN32)
  target_sources(penta_win32 PRIVATE
    PictureView.cpp PictureView.h
    PopupBox.cpp PopupBox.h
    RichEdit2.cpp RichEdit2.h)
endif()
