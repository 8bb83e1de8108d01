# The world's benchmark: a busy level run headless, and the route search.
grubler_add_bench(bench_world ${CMAKE_CURRENT_LIST_DIR}/bench_world.cpp LIBS grubler_game)
target_compile_definitions(bench_world PRIVATE GRUBLER_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GRUBLER_BUILD_DIR="${CMAKE_BINARY_DIR}")
