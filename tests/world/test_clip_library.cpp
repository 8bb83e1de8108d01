// The clip library: the prototypes are loaded one by one from the CLP folder
// and every sprite of the world is a copy of one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "data/GameFieldException.h"
#include "engine/DataPath.h"
#include "engine/OClip.h"
#include "engine/OGraph.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TinyWorld.h"
#include "world/ClipLibrary.h"

namespace {

TEST(ClipLibrary, LoadsEveryPrototypeOnceAndStopsAtAMissingFile) {
    const testsupport::ScratchFolder scratch("grubler_world_clips");
    const std::filesystem::path& dir = scratch;
    ASSERT_TRUE(tinyworld::writeBlockClips(dir, "TileShadow"));
    setDataDirectory(dir.string() + "/");

    // A missing clip stops the loading even though no sprite uses it.
    int loaded = 0;
    try {
        while (loadNextClip()) ++loaded;
        FAIL() << "the missing clip was not noticed";
    } catch (const GameFieldException& e) {
        EXPECT_EQ(e.message(),
                  "File '" + dir.string() + "/CLP/TileShadow.clp' load error: it does not exist");
    }
    EXPECT_EQ(loaded, 19);
    EXPECT_EQ(clipLoadPosition(), 19);
    EXPECT_NE(clipByName("Face"), nullptr);
    EXPECT_EQ(clipByName("TileShadow"), nullptr);

    // Once the file is there the loading goes on where it stopped, and then stays
    // done.
    ASSERT_TRUE(tinyworld::writeBlockClips(dir));
    while (loadNextClip()) ++loaded;
    EXPECT_EQ(loaded, kClipCount);
    EXPECT_FALSE(loadNextClip());
    EXPECT_EQ(clipLoadPosition(), kClipCount);
    for (int i = 0; i < kClipCount; ++i) EXPECT_NE(clipByName(clipNameAt(i)), nullptr) << i;
    EXPECT_EQ(clipByName("NoSuchClip"), nullptr);

    // Releasing the last copy of a prototype leaves the prototype for further
    // copies.
    OClip* tile = clipByName("Tile");
    for (int round = 0; round < 2; ++round) {
        auto* copy = static_cast<OClip*>(tile->clone());
        ASSERT_NE(copy, nullptr);
        copy->release();
        EXPECT_TRUE(isLiveGraph(tile));
    }
    setDataDirectory("");
}

}  // namespace
