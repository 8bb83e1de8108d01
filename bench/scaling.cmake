# The scaled window: copying the picture through the letterbox at the scales players meet.
grubler_add_bench(bench_scaling ${CMAKE_CURRENT_LIST_DIR}/bench_scaling.cpp LIBS grubler_platform)
