# The platform layer's benchmarks: presenting the back buffer and drawing text.
grubler_add_bench(bench_platform ${CMAKE_CURRENT_LIST_DIR}/bench_platform.cpp LIBS grubler_platform)
