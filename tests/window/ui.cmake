penta_add_test(ui_graphics_test SOURCES uiGraphicsTest.cpp LIBS penta_core)
penta_add_test(user_list_tests SOURCES UserListLogicTest.cpp LIBS penta_core)
