# The hub of the earlier edition, natively: the portable core compiled again with the
# edition's definition, and the hub's tests of what that edition does differently.
if(NOT PENTA_FUZZ)
  add_library(penta_core_earlier STATIC $<TARGET_PROPERTY:penta_core,SOURCES>)
  target_include_directories(penta_core_earlier PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(penta_core_earlier PUBLIC PENTA_EDITION_EARLIER=1)
  target_link_libraries(penta_core_earlier PUBLIC ZLIB::ZLIB)
  set_target_properties(penta_core_earlier PROPERTIES LINKER_LANGUAGE CXX)
  penta_optimise_searches(penta_core_earlier)
  # Compiled after the core, so that the compiler cache hands it every object whose
  # preprocessed source the edition does not change.
  add_custom_target(penta_core_compiled DEPENDS penta_core)
  add_dependencies(penta_core_earlier penta_core_compiled)
  penta_add_test(hub_earlier_tests SOURCES HubEarlierTest.cpp LIBS penta_core_earlier)
  # The hub's suites of what the editions share, on the earlier edition's core.
  penta_add_test(hub_shared_earlier_tests SOURCES HubTableTest.cpp HubResultsTest.cpp LIBS penta_core_earlier)
endif()
