# The engine core's benchmarks: frame composition, background clearing, sprite blending.
grubler_add_bench(bench_compose ${CMAKE_CURRENT_LIST_DIR}/bench_compose.cpp LIBS grubler_engine)
