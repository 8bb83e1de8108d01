# Fuzz targets of the game's own readers: the level section of the parameters file (read,
# built and played through the world and the actors), the saved game's payload and the wave
# files of the sound code. The readers' sources are compiled into the targets themselves so
# that libFuzzer sees their coverage; the rest comes from the game library (and the level
# target's tiny world of clips and parameters from the test support library).
file(GLOB fuzz_world_srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/world/*.cpp ${CMAKE_SOURCE_DIR}/actors/*.cpp)
grubler_add_fuzz(fuzz_level ${CMAKE_CURRENT_LIST_DIR}/fuzz_level.cpp ${fuzz_world_srcs}
    LIBS grubler_test_support grubler_game)
grubler_add_fuzz(fuzz_savedgame ${CMAKE_CURRENT_LIST_DIR}/fuzz_savedgame.cpp
    ${CMAKE_SOURCE_DIR}/shell/SavedGame.cpp LIBS grubler_game)
grubler_add_fuzz(fuzz_wave ${CMAKE_CURRENT_LIST_DIR}/fuzz_wave.cpp
    ${CMAKE_SOURCE_DIR}/ui/CMappedWave.cpp ${CMAKE_SOURCE_DIR}/ui/ASoundBuffer.cpp
    LIBS grubler_game)
#
# Running them (a scratch corpus first, so that new inputs stay out of the repository):
#   build-fuzz/fuzz/fuzz_level -max_total_time=60 /tmp/fz-level tests/fuzz/corpus/level assets/levels
# GRUBLER_FUZZ_DATA=<built data directory, e.g. build/> plays the levels with the game's own
# clips and Params.dat; GRUBLER_FUZZ_VERBOSE=1 tells what became of each level of an input.
# Any bytes as a clip of the library, shown by the HUD and the actors of a level on a window.
grubler_add_fuzz(fuzz_actorclip ${CMAKE_CURRENT_LIST_DIR}/fuzz_actorclip.cpp ${fuzz_world_srcs}
    ${CMAKE_SOURCE_DIR}/engine/OClip.cpp ${CMAKE_SOURCE_DIR}/engine/ClipFile.cpp
    LIBS grubler_test_support grubler_game)
