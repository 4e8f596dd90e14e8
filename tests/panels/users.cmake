if(NOT WIN32)
  # The user list's decisions with the real hub and a recording row view.
  penta_add_test(user_list_tests SOURCES UserListLogicTest.cpp LIBS penta_core)
endif()
