penta_add_fuzzer(game_file_fuzz SOURCES game_file_fuzz.cpp LIBS penta_core)
