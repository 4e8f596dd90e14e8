# Skinned controls: the pixel arithmetic is portable, the controls are Windows code.
target_sources(penta_core PRIVATE
  MenuLayout.cpp MenuLayout.h
  PixelEffects.cpp PixelEffects.h
  PixelRuns.cpp PixelRuns.h
  SkinStretch.cpp SkinStretch.h)

if(WIN32)
  target_sources(penta_win32 PRIVATE
    BoardControls.h
    GraphicFunctions50.cpp GraphicFunctions50.h
    PluginBitmap.cpp PluginBitmap.h
    ToolTips.cpp ToolTips.h
    TranForm.cpp TranForm.h
    VevevuMenu.cpp VevevuMenu.h
    VevevuButton.cpp VevevuButton.h
    VevevuPanel.cpp VevevuPanel.h)
endif()
