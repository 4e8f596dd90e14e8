# The chat's controls: the rich chat view, the input combo box, the picture grid and the popup box.
if(WIN32)
  target_sources(penta_win32 PRIVATE
    PictureView.cpp PictureView.h
    PluginComboBox.cpp PluginComboBox.h
    PopupBox.cpp PopupBox.h
    RichEdit2.cpp RichEdit2.h)
endif()
