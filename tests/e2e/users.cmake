if(WIN32)
  # The user list and the skinned user menu through COM.
  penta_add_test(user_list_e2e SOURCES PluginUser50Test.cpp LIBS penta_table_driver)
endif()
