# The table service under load: the honest players' stone relay with and without a
# hostile client flooding the table or a crowd coming and going, and a newcomer's
# admission right after a crowd.
add_executable(server_bench server_bench.cpp)
target_link_libraries(server_bench PRIVATE penta_hall_net benchmark::benchmark)
