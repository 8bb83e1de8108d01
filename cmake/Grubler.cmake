# Helpers shared by every folder's CMakeLists.txt.
include(GoogleTest)

# grubler_add_checker(NAME FOLDER src... LIBS lib...): an executable of the tests or the
# benchmarks in build/FOLDER, which may use the tiny test world of tests/support
# ("tests/support/TinyWorld.h"): a static library, so a target that calls none of it gets
# none of it.
function(grubler_add_checker name folder)
    cmake_parse_arguments(E "" "" "LIBS" ${ARGN})
    add_executable(${name} ${E_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${E_LIBS})
    if(TARGET grubler_test_support)
        target_link_libraries(${name} PRIVATE grubler_test_support)
    endif()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder})
endfunction()

# grubler_add_test(NAME src... LIBS lib...): one GoogleTest executable, registered with CTest.
function(grubler_add_test name)
    cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
    grubler_add_checker(${name} tests ${T_UNPARSED_ARGUMENTS}
        LIBS ${T_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        GRUBLER_SOURCE_DIR="${CMAKE_SOURCE_DIR}" GRUBLER_BUILD_DIR="${CMAKE_BINARY_DIR}")
    # A test that hangs fails after five minutes instead of stalling the whole run.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endfunction()

# grubler_add_bench(NAME src... LIBS lib...): a Google Benchmark executable in build/bench.
function(grubler_add_bench name)
    cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
    grubler_add_checker(${name} bench ${B_UNPARSED_ARGUMENTS}
        LIBS ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# grubler_add_fuzz(NAME src... LIBS lib...): a libFuzzer target, only in a GRUBLER_FUZZ build.
if(GRUBLER_FUZZ AND NOT TARGET fuzz_all)
    add_custom_target(fuzz_all)
endif()
function(grubler_add_fuzz name)
    if(NOT GRUBLER_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
    add_executable(${name} ${F_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzz_all ${name})
endfunction()

# grubler_add_library(NAME DEPS dep...): a static library of every .cpp in the calling folder
# (not its subfolders). Headers are included from the repository root: "engine/OGraph.h".
function(grubler_add_library name)
    cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${L_DEPS})
        target_compile_definitions(${name} PUBLIC GRUBLER_DATA_KEY="${GRUBLER_DATA_KEY}")
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${L_DEPS})
    endif()
endfunction()

# grubler_add_tests(LIBS lib...): every test_*.cpp in the calling folder becomes its own
# GoogleTest executable named <folder>_<file>, e.g. tests/engine/test_compose.cpp -> engine_compose.
function(grubler_add_tests)
    cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
    file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support_*.cpp)
    foreach(t ${tests})
        get_filename_component(base ${t} NAME_WE)
        string(REGEX REPLACE "^test_" "" base ${base})
        grubler_add_test(${folder}_${base} ${t} ${support} LIBS ${T_LIBS})
    endforeach()
endfunction()
