penta_add_test(ui_graphics_test SOURCES uiGraphicsTest.cpp LIBS penta_core)
