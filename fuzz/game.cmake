penta_add_fuzzer(game_client
  SOURCES game_client_fuzz.cpp
  LIBS penta_core)
