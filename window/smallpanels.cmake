# The option, action-editor, events and advice panels (their texts are in panels/).
if(WIN32)
  target_sources(penta_win32 PRIVATE
    SmallPanel50.h
    PluginOption50.cpp PluginOption50.h
    PluginAction50.cpp PluginAction50.h
    PluginEvents50.cpp PluginEvents50.h
    PluginAdvice50.cpp PluginAdvice50.h)
endif()
