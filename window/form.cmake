# The table window, and the builders of its title band and panels; the pictures of its
# resources are decoded in TablePictures.
if(WIN32)
  target_sources(penta_win32 PRIVATE
    GobangClientUnit.cpp GobangClientUnit.h
    TablePanelBuilders.cpp TablePanelBuilders.h
    TablePictures.cpp TablePictures.h
    TitleBand.cpp TitleBand.h)
endif()
