# Portable drawing: picture codecs, pixel runs and effects, skin stretching and the
# geometry of menus and scroll bars. Part of the core; includes only common/.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_sources(penta_core PRIVATE
  Colors.h
  ImageCodec.cpp ImageCodec.h
  JpegEncoder.cpp JpegEncoder.h
  MenuLayout.cpp MenuLayout.h
  PixelEffects.cpp PixelEffects.h
  PixelRuns.cpp PixelRuns.h
  ScrollBarGeometry.cpp ScrollBarGeometry.h
  SkinStretch.cpp SkinStretch.h)
target_link_libraries(penta_core PUBLIC PNG::PNG JPEG::JPEG)
