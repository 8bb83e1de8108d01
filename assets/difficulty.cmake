# Draws build/sheets/levels/difficulty.png from the solver's figures, when `make solutions`
# has written them.
if(NOT EXISTS "${CSV}")
    message(STATUS "No ${CSV} yet: `make solutions` writes the figures of the difficulty plot")
    return()
endif()
get_filename_component(out_dir "${PNG}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(COMMAND "${LEVELPLOT}" "${CSV}" "${PNG}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "levelplot failed")
endif()
message(STATUS "Difficulty plot: ${PNG}")
