# Reading the game's sprite files: a whole clip into frames, and BMP pictures.
grubler_add_bench(bench_clips ${CMAKE_CURRENT_LIST_DIR}/bench_clips.cpp LIBS grubler_engine)
