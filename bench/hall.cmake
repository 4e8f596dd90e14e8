# The stand-in hall: the server's exact judgement, the computer's reply time, and how
# often the client's quick forbidden warning disagrees with the exact judgement.
add_executable(hall_bench hall_bench.cpp)
target_link_libraries(hall_bench PRIVATE penta_ai penta_core benchmark::benchmark)
