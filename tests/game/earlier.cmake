# The earlier edition's game client, natively, on the core compiled for that edition
# (tests/bridge/earlier.cmake).
if(NOT PENTA_FUZZ)
  penta_add_test(game_earlier_test SOURCES GobangEarlierTest.cpp GobangFakes.h LIBS penta_core_earlier)
endif()
# The suites of what the editions share (rules, records, review, forbidden marks), run
# again on the earlier edition's core: that they behave alike is shown, not assumed.
if(NOT PENTA_FUZZ)
  penta_add_test(game_shared_earlier_test
    SOURCES RenjuRulesTest.cpp RenjuReference.cpp RenjuReference.h GameRecordsTest.cpp RenjuJudgeTest.cpp
            GameReviewTest.cpp BoardReviewTest.cpp GobangFakes.h GobangClientTestAccess.h
    LIBS penta_core_earlier)
endif()
