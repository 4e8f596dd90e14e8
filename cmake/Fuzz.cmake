# penta_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
# Builds a libFuzzer target and registers two tests: the seed corpus in
# fuzz/corpus/<name> replayed once, and a short run that explores from it. The short run
# starts from a fixed seed, so that what it tries depends on the code, not on luck.
set(PENTA_FUZZ_SECONDS 15 CACHE STRING "Length of each short fuzz run in tests")
set(PENTA_FUZZ_SEED 1 CACHE STRING "Random seed of the short fuzz runs in tests")

function(penta_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}-scratch)
  add_test(NAME ${name}.corpus COMMAND ${name} -runs=0 ${corpus})
  add_test(NAME ${name}.short
           COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
                   $<TARGET_FILE:${name}> -seed=${PENTA_FUZZ_SEED} -max_total_time=${PENTA_FUZZ_SECONDS} -rss_limit_mb=2048
                   -print_final_stats=0 ${scratch} ${corpus})
  set_tests_properties(${name}.corpus ${name}.short PROPERTIES LABELS fuzz)
  file(MAKE_DIRECTORY ${scratch})
endfunction()
