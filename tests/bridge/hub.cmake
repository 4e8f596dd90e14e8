penta_add_test(hub_tests
  SOURCES PacketsTest.cpp HubTableTest.cpp HubUsersTest.cpp HubCommandsTest.cpp HubChatTest.cpp
          HubResultsTest.cpp HubTrustTest.cpp
  LIBS penta_core)

# Writes the seed corpus of the hub's fuzz targets (fuzz/corpus/hub_*); not a test.
add_executable(hub_corpus HubCorpus.cpp)
target_link_libraries(hub_corpus PRIVATE penta_core)
