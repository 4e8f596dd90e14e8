# The table server fed arbitrary packets from the users at a running table.
penta_add_fuzzer(hall_server_fuzz SOURCES hall_server_fuzz.cpp LIBS penta_server)
