# The Gobang client: board, Renju rules, records, table state, game flow and clocks.
target_sources(penta_core PRIVATE
  GobangBoard.h
  GobangPublic.h GobangPublic.cpp
  GobangView.h
  RenjuRules.h RenjuRules.cpp
  RenjuJudge.h RenjuJudge.cpp
  StoneKeys.h
  ShapeScore.h ShapeScore.cpp
  ShapeBoard.h ShapeBoard.cpp
  MoveGenerator.h MoveGenerator.cpp
  VcfSolver.h VcfSolver.cpp
  VctSearch.h VctSearch.cpp
  RenjuOpenings.h RenjuOpenings.cpp
  GameAnalysis.h GameAnalysis.cpp
  GameReview.h GameReview.cpp
  GameImport.h GameImport.cpp
  GameRecords.h GameRecords.cpp
  TableState.h TableState.cpp
  GobangClient.h GobangClient.cpp GameFlow.cpp BoardDisplay.cpp BoardReview.cpp)
