if(WIN32)
  # The user list view's skinned header, by its pixels.
  penta_add_test(user_view_test SOURCES UserViewTest.cpp LIBS penta_win32 penta_core)
endif()
