penta_add_test(hub_tests
  SOURCES PacketsTest.cpp HubTableTest.cpp HubUsersTest.cpp HubCommandsTest.cpp HubChatTest.cpp
          HubResultsTest.cpp ClientBaseTest.cpp PanelBasesTest.cpp
  LIBS penta_core)
