# Skinned controls (their pixel arithmetic is in drawing/). Windows only.
if(WIN32)
  target_sources(penta_win32 PRIVATE
    BoardControls.h
    GraphicFunctions50.cpp GraphicFunctions50.h
    PluginScrollBar.cpp PluginScrollBar.h
    PluginBitmap.cpp PluginBitmap.h
    ToolTips.cpp ToolTips.h
    TranForm.cpp TranForm.h
    VevevuMenu.cpp VevevuMenu.h
    VevevuButton.cpp VevevuButton.h
    VevevuPanel.cpp VevevuPanel.h)
endif()
