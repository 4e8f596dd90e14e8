target_sources(penta_core PRIVATE
  ByteReader.h)
