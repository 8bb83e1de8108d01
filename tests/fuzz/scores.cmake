# Fuzz target of the score table's reader: any text as table.dat's payload, any bytes as the
# file itself. The table's source is compiled in so that libFuzzer sees its coverage.
grubler_add_fuzz(fuzz_scores ${CMAKE_CURRENT_LIST_DIR}/fuzz_scores.cpp
    ${CMAKE_SOURCE_DIR}/scores/TScoresTable.cpp LIBS grubler_game)
#   build-fuzz/fuzz/fuzz_scores -max_total_time=60 /tmp/fz-scores tests/fuzz/corpus/scores
