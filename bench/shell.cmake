# The game window's benchmark: start-up work on the headless desktop, and one game tick of
# a level being played (world, sprites and the frame), at the game's own tick rate.
grubler_add_bench(bench_game ${CMAKE_CURRENT_LIST_DIR}/bench_game.cpp LIBS grubler_game)
target_compile_definitions(bench_game PRIVATE GRUBLER_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GRUBLER_BUILD_DIR="${CMAKE_BINARY_DIR}")
# Steady play: a long stored game replayed at the real pace, headless and on a private Xvfb.
grubler_add_bench(bench_steady ${CMAKE_CURRENT_LIST_DIR}/bench_steady.cpp LIBS grubler_game)
target_compile_definitions(bench_steady PRIVATE GRUBLER_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GRUBLER_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(bench_steady grubler)
