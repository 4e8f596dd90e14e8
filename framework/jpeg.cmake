# JPEG encoding of screenshots: portable.
target_sources(penta_core PRIVATE JpegEncoder.cpp JpegEncoder.h)
