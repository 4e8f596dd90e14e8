add_executable(game_bench game_bench.cpp
  ${CMAKE_SOURCE_DIR}/tests/game/RenjuReference.cpp
  baseline/FrozenForbiddenVerdict.cpp baseline/FrozenForbiddenVerdict.h)
target_link_libraries(game_bench PRIVATE penta_core benchmark::benchmark)
