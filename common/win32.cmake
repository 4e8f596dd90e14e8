if(WIN32)
  target_sources(penta_win32 PRIVATE
    CommonFunctions50Win32.cpp CommonFunctions50Win32.h
    GbkText.cpp GbkText.h)
endif()
