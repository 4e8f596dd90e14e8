# The window framework over user32 and gdi32, with the GBK <-> UTF-16 conversion and
# the Windows helpers of the common functions. Windows only.
if(WIN32)
  target_sources(penta_win32 PRIVATE
    Application.cpp Application.h
    CommonFunctions50Win32.cpp CommonFunctions50Win32.h
    Canvas.cpp Canvas.h
    ComObject.h
    Component.cpp Component.h
    Control.cpp Control.h
    Font.cpp Font.h
    Form.cpp Form.h
    GbkText.cpp GbkText.h
    Graphics.cpp Graphics.h
    ImageList.cpp ImageList.h
    ListBox.cpp ListBox.h
    MediaPlayer.cpp MediaPlayer.h
    Module.cpp Module.h
    StdControls.cpp StdControls.h
    SystemCallback.h
    Timer.cpp Timer.h
    WinControl.cpp WinControl.h)
endif()
