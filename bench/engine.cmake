# The engine core's benchmarks: frame composition, background clearing, sprite blending.
grubler_add_bench(bench_compose ${CMAKE_CURRENT_LIST_DIR}/bench_compose.cpp LIBS grubler_engine)
# Frame pacing on the real clock: mean and worst tick period at the windows' rates.
grubler_add_bench(bench_pacing ${CMAKE_CURRENT_LIST_DIR}/bench_pacing.cpp LIBS grubler_engine)
