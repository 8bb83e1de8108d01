# Draws every skill variant of every level as the game screen would show it at its start:
# cmake -DARTGEN=... -DLEVEL_DIR=... -DOUT_DIR=... -DWORK_DIR=... -P this
file(MAKE_DIRECTORY ${OUT_DIR} ${WORK_DIR})
file(GLOB levels ${LEVEL_DIR}/*.txt)
foreach(level ${levels})
    get_filename_component(name ${level} NAME_WE)
    foreach(skill 0 1 2)
        execute_process(COMMAND ${ARTGEN} ${WORK_DIR} --preview ${OUT_DIR}/${name}-${skill}.png
                                --level ${level} --skill ${skill}
                        RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "artgen cannot draw ${level}, skill ${skill}")
        endif()
    endforeach()
endforeach()
