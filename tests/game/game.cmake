penta_add_test(game_rules_test
  SOURCES RenjuRulesTest.cpp RenjuReference.cpp RenjuReference.h
  LIBS penta_core)
penta_add_test(game_client_test
  SOURCES GobangGameTest.cpp GobangFakes.h
  LIBS penta_core)
penta_add_test(game_records_test
  SOURCES GameRecordsTest.cpp
  LIBS penta_core)
penta_add_test(game_flow_test
  SOURCES GobangFlowTest.cpp GobangFakes.h GobangClientTestAccess.h
  LIBS penta_core)
penta_add_test(game_client_base_test
  SOURCES CustomPluginClientTest.cpp
  LIBS penta_core)
penta_add_test(game_judge_test
  SOURCES RenjuJudgeTest.cpp
  LIBS penta_core)
penta_add_test(game_review_test
  SOURCES GameReviewTest.cpp
  LIBS penta_core)
penta_add_test(game_board_review_test
  SOURCES BoardReviewTest.cpp GobangFakes.h GobangClientTestAccess.h
  LIBS penta_core)
penta_add_test(game_vcf_test
  SOURCES VcfSolverTest.cpp
  LIBS penta_core)
penta_add_test(game_vct_test
  SOURCES VctSearchTest.cpp
  LIBS penta_core)
penta_add_test(game_move_generator_test
  SOURCES MoveGeneratorTest.cpp
  LIBS penta_core)
penta_add_test(game_openings_test
  SOURCES RenjuOpeningsTest.cpp
  LIBS penta_core)
penta_add_test(game_analysis_test
  SOURCES GameAnalysisTest.cpp
  LIBS penta_core)
penta_add_test(game_import_test
  SOURCES GameImportTest.cpp
  LIBS penta_core)
penta_add_test(game_analysis_curve_test
  SOURCES AnalysisCurveTest.cpp
  LIBS penta_core)
