# Fuzz targets of the data layer: the parameter text reader and the data file envelope.
grubler_add_fuzz(fuzz_params ${CMAKE_CURRENT_LIST_DIR}/fuzz_params.cpp LIBS grubler_data)
grubler_add_fuzz(fuzz_datafile ${CMAKE_CURRENT_LIST_DIR}/fuzz_datafile.cpp LIBS grubler_data)
grubler_add_fuzz(fuzz_recording ${CMAKE_CURRENT_LIST_DIR}/fuzz_recording.cpp LIBS grubler_data)
