penta_add_test(hall_judge_test SOURCES RenjuJudgeTest.cpp LIBS penta_server)
