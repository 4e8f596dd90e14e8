target_sources(penta_core PRIVATE
  ByteReader.h
  Edition.h
  CardContainers.cpp CardContainers.h
  CommonFunctions50.cpp CommonFunctions50.h
  MD5.cpp MD5.h
  MediaCommands.cpp MediaCommands.h
  PlayerText.cpp PlayerText.h
  StringFunctions50.cpp StringFunctions50.h)
