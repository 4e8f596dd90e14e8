penta_add_test(hall_server_test SOURCES TableServerTest.cpp LIBS penta_server)
penta_add_test(hall_admission_test SOURCES TableAdmissionTest.cpp LIBS penta_hall)
penta_add_test(hall_ai_test SOURCES ComputerPlayerTest.cpp LIBS penta_hall)
penta_add_test(hall_level_three_test SOURCES LevelThreeTest.cpp LIBS penta_ai)
penta_add_test(hall_tree_search_test SOURCES TreeSearchTest.cpp LIBS penta_ai)
penta_add_test(hall_search_deadline_test SOURCES SearchDeadlineTest.cpp LIBS penta_ai)
penta_add_test(hall_net_test SOURCES HallNetTest.cpp LIBS penta_hall)
penta_add_test(hall_brain_test SOURCES BrainProtocolTest.cpp LIBS penta_brain)
penta_add_test(hall_brain_line_test SOURCES LineReaderTest.cpp LIBS penta_brain)
if(NOT WIN32)
  # The brain program itself over its standard input and output.
  add_test(NAME hall_brain_program
    COMMAND sh -c "printf 'HELLO\\n\\nSTART 15\\nINFO timeout_turn 1000\\nINFO rule 4\\nBEGIN\\nTURN 8,7\\nTAKEBACK 0,0\\nEND\\n' | \"$<TARGET_FILE:pbrain-pentaclient>\""
  )
  set_tests_properties(hall_brain_program PROPERTIES PASS_REGULAR_EXPRESSION
    "^UNKNOWN HELLO\r?\nOK\r?\n7,7\r?\n[0-9]+,[0-9]+\r?\nERROR no stone to take back on 0,0\r?\n$")
  # A line of 100000 bytes is refused, and the next one is read as usual.
  add_test(NAME hall_brain_long_line
    COMMAND sh -c "printf '%0100000d\\nSTART 15\\nEND\\n' 0 | \"$<TARGET_FILE:pbrain-pentaclient>\""
  )
  set_tests_properties(hall_brain_long_line PROPERTIES
    PASS_REGULAR_EXPRESSION "^ERROR a line longer than 4096 bytes\r?\nOK\r?\n$")
endif()
