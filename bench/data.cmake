# Throughput of the enciphered data file envelope.
grubler_add_bench(bench_envelope ${CMAKE_CURRENT_LIST_DIR}/bench_envelope.cpp LIBS grubler_data)
