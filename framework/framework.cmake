# The window framework: image decoding is portable; the rest is the Windows layer.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_sources(penta_core PRIVATE ImageCodec.cpp ImageCodec.h Colors.h)
target_link_libraries(penta_core PUBLIC PNG::PNG JPEG::JPEG)

if(WIN32)
  target_sources(penta_win32 PRIVATE
    Application.cpp Application.h
    Canvas.cpp Canvas.h
    ComObject.h
    Component.cpp Component.h
    Control.cpp Control.h
    Font.cpp Font.h
    Form.cpp Form.h
    Graphics.cpp Graphics.h
    ImageList.cpp ImageList.h
    ListBox.cpp ListBox.h
    Module.cpp Module.h
    StdControls.cpp StdControls.h
    SystemCallback.h
    Timer.cpp Timer.h
    WinControl.cpp WinControl.h)
endif()
