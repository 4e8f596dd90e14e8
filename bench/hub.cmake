add_executable(hub_bench hub_bench.cpp)
target_link_libraries(hub_bench PRIVATE penta_core benchmark::benchmark)
