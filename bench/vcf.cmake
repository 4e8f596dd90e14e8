# Forced wins and the computer's levels: VCF search, reply time per level, strength.
add_executable(vcf_bench vcf_bench.cpp)
target_link_libraries(vcf_bench PRIVATE penta_ai penta_core benchmark::benchmark)
