penta_add_test(hall_judge_test SOURCES RenjuJudgeTest.cpp LIBS penta_server)
penta_add_test(hall_server_test SOURCES TableServerTest.cpp LIBS penta_server)
penta_add_test(hall_ai_test SOURCES ComputerPlayerTest.cpp LIBS penta_ai)
