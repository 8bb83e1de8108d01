# Fuzz targets of the sprite files: clip files (the checked parser, the writer's
# reader and the game's clip reading) and BMP pictures. The readers' sources are
# compiled into the targets themselves so that libFuzzer sees their coverage.
grubler_add_fuzz(fuzz_clip ${CMAKE_CURRENT_LIST_DIR}/fuzz_clip.cpp
    ${CMAKE_SOURCE_DIR}/engine/ClipFile.cpp ${CMAKE_SOURCE_DIR}/engine/ClipWriter.cpp
    ${CMAKE_SOURCE_DIR}/engine/OClip.cpp LIBS grubler_engine)
grubler_add_fuzz(fuzz_bmp ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp.cpp
    ${CMAKE_SOURCE_DIR}/engine/BmpFile.cpp LIBS grubler_engine)
