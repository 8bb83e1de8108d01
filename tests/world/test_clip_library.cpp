// The clip library: the prototypes are loaded one by one from the CLP folder
// and every sprite of the world is a copy of one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/GameFieldException.h"
#include "engine/DataPath.h"
#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OGraph.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TinyWorld.h"
#include "world/ClipLibrary.h"
#include "world/ClipScript.h"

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

// The first picture of a prototype, as the bitmap its first frame shows.
const OBitmap* firstPicture(const OClip* clip) {
    return clip && !clip->frames.empty() ? dynamic_cast<const OBitmap*>(clip->frames[0].get())
                                         : nullptr;
}

// The monsters' and backgrounds' pictures are held only while a copy shows them: let go when
// none does, read again (the same pixels) when one is wanted, and a file that can no longer be
// read then fails with the start-up's message. The other clips keep theirs.
TEST(ClipLibrary, PicturesOfMonstersAndBackgroundsAreHeldOnlyWhileShown) {
    const testsupport::ScratchFolder scratch("grubler_world_shown_clips");
    const std::filesystem::path& dir = scratch;
    ASSERT_TRUE(tinyworld::writeBlockClips(dir, "", 3));  // three frames show one picture
    setDataDirectory(dir.string() + "/");
    while (loadNextClip()) {
    }
    OClip* monster = clipByName("SimpleMonster1");
    ASSERT_NE(firstPicture(monster), nullptr);
    ASSERT_TRUE(firstPicture(monster)->hasPixels()) << "read again when asked for";
    const std::vector<uint8_t> pixels = firstPicture(monster)->pixels->bytes;
    for (const GraphRef<OGraph>& frame : monster->frames)
        EXPECT_TRUE(static_cast<const OBitmap*>(frame.get())->hasPixels());

    auto* copy = static_cast<OClip*>(monster->clone());
    releaseUnusedClips();
    EXPECT_TRUE(firstPicture(monster)->hasPixels()) << "a copy shows them";
    copy->release();
    releaseUnusedClips();
    EXPECT_FALSE(firstPicture(monster)->hasPixels()) << "nothing shows them";
    EXPECT_EQ(monster->frameCount, 3) << "the frames and their sizes stay";
    EXPECT_EQ(firstPicture(monster)->width, 24);
    EXPECT_TRUE(firstPicture(clipByName("Tile"))->hasPixels()) << "every level shows the tiles";

    EXPECT_EQ(clipByName("SimpleMonster1"), monster);
    ASSERT_TRUE(firstPicture(monster)->hasPixels());
    EXPECT_EQ(firstPicture(monster)->pixels->bytes, pixels);
    const ClipScript* script = scriptByName("Face3");
    releaseUnusedClips();
    ASSERT_NE(clipOfScript(script), nullptr);
    EXPECT_TRUE(firstPicture(clipOfScript(script))->hasPixels()) << "a view's copy gets them too";

    std::filesystem::resize_file(dir / "CLP" / "SimpleMonster1.clp", 40);
    releaseUnusedClips();
    try {
        clipByName("SimpleMonster1");
        FAIL() << "the broken file was not noticed";
    } catch (const GameFieldException& e) {
        EXPECT_EQ(
            e.message().rfind("File '" + dir.string() + "/CLP/SimpleMonster1.clp' load error", 0),
            0u)
            << e.message();
    }
    setDataDirectory("");
}

}  // namespace
