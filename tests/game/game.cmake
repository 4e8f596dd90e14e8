penta_add_test(game_rules_test
  SOURCES RenjuRules_test.cpp RenjuReference.cpp RenjuReference.h
  LIBS penta_core)
