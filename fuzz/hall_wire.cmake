# The network framing: the frame reader, the hello and a host's line reading a server.
penta_add_fuzzer(hall_wire_fuzz SOURCES hall_wire_fuzz.cpp LIBS penta_hall_net)
