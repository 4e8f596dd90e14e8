# The COM server and the Windows side of the hub: platform services, the host adapter
# and the form registry. Windows only.
if(WIN32)
  target_sources(penta_win32 PRIVATE
    ComServerWin32.cpp ComServerWin32.h
    HostRequestWin32.cpp HostRequestWin32.h
    OrbInterfaces.h
    PluginFormWin32.cpp PluginFormWin32.h
    PluginInterface50.cpp PluginInterface50.h
    PluginPlatformWin32.cpp PluginPlatformWin32.h)
endif()
