add_executable(users_bench users_bench.cpp)
target_link_libraries(users_bench PRIVATE penta_core benchmark::benchmark)
