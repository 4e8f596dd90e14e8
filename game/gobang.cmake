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
  TreeSearch.h TreeSearch.cpp
  RenjuOpenings.h RenjuOpenings.cpp
  GameAnalysis.h GameAnalysis.cpp
  AnalysisCurve.h AnalysisCurve.cpp
  GameReview.h GameReview.cpp
  GameImport.h GameImport.cpp
  GameRecords.h GameRecords.cpp
  TableState.h TableState.cpp
  GobangState.h
  GobangClient.h GobangClient.cpp GameFlow.cpp BoardDisplay.cpp BoardReview.cpp)

# The judge and the VCF, threat and tree searches run over millions of positions in the tests
# that play whole games or check the judge against a plain search. A debug tree compiles
# them with -O1 all the same: every check stays, and they run several times faster.
function(penta_optimise_searches target)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(searches RenjuRules.cpp RenjuJudge.cpp ShapeScore.cpp ShapeBoard.cpp MoveGenerator.cpp VcfSolver.cpp
                 VctSearch.cpp TreeSearch.cpp)
    list(TRANSFORM searches PREPEND ${CMAKE_SOURCE_DIR}/game/)
    set_source_files_properties(${searches} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -O1)
  endif()
endfunction()
penta_optimise_searches(penta_core)
