# Forced wins and the computer's levels: VCF search, reply time per level, strength.
# Level 3 also plays against its frozen former self (bench/baseline), and the brain
# answers under a turn limit.
add_executable(vcf_bench vcf_bench.cpp baseline/FrozenLevelPicker.cpp baseline/FrozenLevelPicker.h)
target_link_libraries(vcf_bench PRIVATE penta_brain penta_ai penta_core benchmark::benchmark)
