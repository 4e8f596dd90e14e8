penta_add_test(hall_server_test SOURCES TableServerTest.cpp LIBS penta_server)
penta_add_test(hall_ai_test SOURCES ComputerPlayerTest.cpp LIBS penta_ai)
penta_add_test(hall_net_test SOURCES HallNetTest.cpp LIBS penta_hall_net)
