if(NOT WIN32)
  # The panel contracts the hub calls, with the hub's fakes.
  penta_add_test(contracts_test SOURCES PanelBasesTest.cpp LIBS penta_core)
endif()
