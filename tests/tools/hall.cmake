penta_add_test(hall_server_test SOURCES TableServerTest.cpp LIBS penta_server)
penta_add_test(hall_ai_test SOURCES ComputerPlayerTest.cpp LIBS penta_ai)
penta_add_test(hall_vct_test SOURCES VctSearchTest.cpp LIBS penta_ai)
penta_add_test(hall_tree_search_test SOURCES TreeSearchTest.cpp LIBS penta_ai)
penta_add_test(hall_search_deadline_test SOURCES SearchDeadlineTest.cpp LIBS penta_ai)
penta_add_test(hall_net_test SOURCES HallNetTest.cpp LIBS penta_hall_net)
penta_add_test(hall_brain_test SOURCES BrainProtocolTest.cpp LIBS penta_brain)
if(NOT WIN32)
  # The brain program itself over its standard input and output.
  add_test(NAME hall_brain_program
    COMMAND sh -c "printf 'START 15\\nINFO rule 4\\nBEGIN\\nTURN 8,7\\nEND\\n' | \"$<TARGET_FILE:pbrain-pentaclient>\""
  )
  set_tests_properties(hall_brain_program PROPERTIES PASS_REGULAR_EXPRESSION "^OK\r?\n7,7\r?\n[0-9]+,[0-9]+\r?\n$")
endif()
