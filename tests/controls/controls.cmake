penta_add_test(controls_test SOURCES ControlsTest.cpp LIBS penta_win32 penta_core)
penta_add_test(dialog_test SOURCES DialogTest.cpp LIBS penta_win32 penta_core)
