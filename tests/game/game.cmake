penta_add_test(game_rules_test
  SOURCES RenjuRules_test.cpp RenjuReference.cpp RenjuReference.h
  LIBS penta_core)
penta_add_test(game_client_test
  SOURCES GobangGame_test.cpp GobangFakes.h
  LIBS penta_core)
penta_add_test(game_records_test
  SOURCES GameRecords_test.cpp
  LIBS penta_core)
penta_add_test(game_flow_test
  SOURCES GobangFlow_test.cpp GobangFakes.h
  LIBS penta_core)
penta_add_test(game_judge_test
  SOURCES RenjuJudgeTest.cpp
  LIBS penta_core)
penta_add_test(game_review_test
  SOURCES GameReviewTest.cpp
  LIBS penta_core)
penta_add_test(game_board_review_test
  SOURCES BoardReviewTest.cpp GobangFakes.h
  LIBS penta_core)
