# Skinned controls: the pixel arithmetic is portable, the controls are Windows code.
target_sources(penta_core PRIVATE
  PixelEffects.cpp PixelEffects.h
  PixelRuns.cpp PixelRuns.h
  SkinStretch.cpp SkinStretch.h)
