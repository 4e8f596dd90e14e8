if(WIN32)
  target_sources(penta_win32 PRIVATE Version.rc)
endif()
