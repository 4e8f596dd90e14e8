# The earlier edition's game client, natively, on the core compiled for that edition
# (tests/bridge/earlier.cmake).
if(NOT PENTA_FUZZ)
  penta_add_test(game_earlier_test SOURCES GobangEarlierTest.cpp GobangFakes.h LIBS penta_core_earlier)
endif()
