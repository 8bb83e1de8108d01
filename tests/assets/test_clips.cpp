// The clip files of the game: every clip the game loads is there, reads back, and has the
// frames and sizes that the game's placement and frame choices rely on.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "tests/assets/support_content.h"

namespace {

using content::clip;
using content::frameSize;

struct NeededClip {
    const char* name;
    int frames;  // at least this many
};

// Every clip the game loads: the clip library, the intro, and the controls of every window.
const NeededClip kClips[] = {
    // The clip library, in loading order.
    {"Tile", 4},
    {"TileUnv", 1},
    {"TileUp", 2},
    {"TileDown", 1},
    {"Staircase1", 1},
    {"Staircase2", 1},
    {"Staircase3", 1},
    {"Grubler", 23},
    {"SimpleMonster1", 38},
    {"SimpleMonster2", 38},
    {"SimpleMonster3", 38},
    {"MutableMonster1", 2},
    {"MutableMonster2", 2},
    {"MutableMonster3", 2},
    {"UnvulnerableMonster", 30},
    {"BottleTop", 1},
    {"BottleBottom", 1},
    {"Liquid", 1},
    {"Face", 1},
    {"Face2", 1},
    {"Face3", 1},
    {"Face4", 1},
    {"Face5", 1},
    {"Face6", 1},
    {"TileShadow", 1},
    {"Sandwich", 1},
    {"Heart", 1},
    {"Cup", 1},
    {"Diamond", 1},
    {"Ghost", 10},
    {"Digit", 10},
    {"KeyCap", 10},
    {"Intro", 1},
    // Three-frame buttons: normal, hover, pressed. "btOK" and "btOk" name one file.
    {"btclose", 3},
    {"btdown", 3},
    {"bthelp", 3},
    {"BtnNew", 3},
    {"BtnNew2", 3},
    {"BtnTop10", 3},
    {"BtnSetup", 3},
    {"btMoreGames", 3},
    {"btOk", 3},
    {"btOK", 3},
    {"btCancel", 3},
    {"btPlay", 3},
    {"btKeys", 3},
    {"btBack", 3},
    {"btYes", 3},
    {"btNo", 3},
    {"btClose2", 3},
    {"btClear", 3},
    {"btPublish", 3},
    {"btBlank", 3},
    {"EditBox", 3},
    // Decorative button, check box and radio states (normal, hover), headings.
    {"btEmpty", 1},
    {"CheckBox1", 2},
    {"CheckBox2", 2},
    {"RadioBtn1", 2},
    {"RadioBtn2", 2},
    {"def_cbox", 2},
    {"lbOptions", 1},
    {"lbSkills", 1},
    {"lbHelp", 1},
    {"lbTop", 1},
    {"lbTable", 1},
};

TEST(Clips, EveryClipTheGameLoadsReadsBackWithItsFrames) {
    for (const NeededClip& n : kClips) {
        SCOPED_TRACE(n.name);
        ClipData c = clip(n.name);
        EXPECT_GE(int(c.frames.size()), n.frames);
        for (const ClipBitmapData& b : c.bitmaps) {
            EXPECT_GT(b.width, 0);
            EXPECT_GT(b.height, 0);
        }
    }
}

TEST(Clips, NoTwoFilesDifferOnlyInCase) {
    // The game finds a file whose case differs; two such files would make the choice arbitrary.
    std::set<std::string> seen;
    for (const auto& e : std::filesystem::directory_iterator(content::dataDir() + "/CLP")) {
        std::string lower = e.path().filename().string();
        for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(seen.insert(lower).second) << e.path();
    }
}

TEST(Clips, TheFrameMapDescribesEveryClip) {
    // assets/frames.txt is where a newcomer learns what a frame shows: no clip may be missing.
    std::vector<uint8_t> map =
        content::readBytes(std::string(GRUBLER_SOURCE_DIR) + "/assets/frames.txt");
    std::string text(map.begin(), map.end());
    for (const auto& e : std::filesystem::directory_iterator(content::dataDir() + "/CLP")) {
        std::string name = e.path().stem().string();
        bool found = false;
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            auto word = [&](size_t i) {
                return i < text.size() &&
                       (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_');
            };
            if ((at == 0 || !word(at - 1)) && !word(at + name.size())) found = true;
        }
        EXPECT_TRUE(found) << name << " is not in assets/frames.txt";
    }
}

TEST(Clips, FramesTheCodeSelectsShowTheRightThings) {
    // The frame numbers fixed in the game's code and help page.
    struct Use {
        const char* clip;
        int frame;
        const char* what;
    };
    const Use uses[] = {
        {"Grubler", 0, "standing right"},
        {"Grubler", 4, "standing left"},
        {"Grubler", 18, "climbing up"},
        {"Grubler", 20, "climbing down"},
        {"Grubler", 21, "at a pole's end"},
        {"Grubler", 22, "lives and help figure"},
        {"Tile", 3, "open hole"},
        {"TileUp", 1, "pole foot on the bottom floor"},
        {"Digit", 9, "digit nine"},
        {"SimpleMonster2", 31, "help picture"},
        {"SimpleMonster3", 37, "help picture"},
        {"MutableMonster2", 1, "help picture"},
        {"UnvulnerableMonster", 29, "help picture"},
        {"Ghost", 9, "help picture"},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(std::string(u.clip) + " " + u.what);
        EXPECT_LT(u.frame, int(clip(u.clip).frames.size()));
    }
}

TEST(Clips, ColoursOfAKindShareOneFrameLayout) {
    // One set of parameters animates every colour of a kind, and a dwarf changing colour keeps
    // its frame: the clips of a kind must have the same frames at the same sizes.
    for (const char* kind : {"SimpleMonster", "MutableMonster"}) {
        ClipData first = clip(std::string(kind) + "1");
        for (int colour = 2; colour <= 3; ++colour) {
            ClipData other = clip(std::string(kind) + std::to_string(colour));
            ASSERT_EQ(first.frames.size(), other.frames.size()) << kind << colour;
            for (size_t f = 0; f < first.frames.size(); ++f) {
                EXPECT_EQ(frameSize(first, int(f)).width, frameSize(other, int(f)).width);
                EXPECT_EQ(frameSize(first, int(f)).height, frameSize(other, int(f)).height);
            }
        }
    }
}

TEST(Clips, ScreenPiecesFitTheLayout) {
    // Face behind the whole 800 x 600 screen.
    EXPECT_EQ(frameSize(clip("Face"), 0).width, 800);
    EXPECT_EQ(frameSize(clip("Face"), 0).height, 600);
    // The bottle at (12, 502): its bottom part sits under the top part and must end on screen;
    // the liquid must fill the top part's H - 2 units.
    int top = frameSize(clip("BottleTop"), 0).height;
    EXPECT_LE(502 + top + frameSize(clip("BottleBottom"), 0).height, 600);
    EXPECT_GE(frameSize(clip("Liquid"), 0).height, top - 2);
    // Six score digits 19 px apart from x = 672 end inside the window; both counters fit one
    // above the other (y 525 and 557).
    ClipData digits = clip("Digit");
    for (int d = 0; d < 10; ++d) {
        EXPECT_LE(672 + 5 * 19 + frameSize(digits, d).width, 800);
        EXPECT_LE(frameSize(digits, d).height, 557 - 525);
    }
    // Tiles fill their 28 px cell; poles reach from the underside of the top tile to the top of
    // the foot tile, floors being 114 px apart.
    int tileHeight = frameSize(clip("Tile"), 0).height;
    for (const char* t : {"Tile", "TileUnv", "TileUp", "TileDown"}) {
        EXPECT_EQ(frameSize(clip(t), 0).width, 28) << t;
        EXPECT_EQ(frameSize(clip(t), 0).height, tileHeight) << t;
    }
    for (int span = 1; span <= 3; ++span) {
        ClipData pole = clip("Staircase" + std::to_string(span));
        EXPECT_EQ(frameSize(pole, 0).height, 114 * span - tileHeight) << span;
        EXPECT_LE(frameSize(pole, 0).width, 28) << span;
    }
}

TEST(Clips, ActorsAreCentredOnTheirCell) {
    // Start offsets: hero -19, monsters -19, ghost -20, sandwich and star -23, cup -20, heart -5.
    // A frame of width 2 * (14 + offset) is centred on its 28 px cell.
    struct Actor {
        const char* clip;
        int offset;
    };
    const Actor actors[] = {{"Grubler", 19},
                            {"SimpleMonster1", 19},
                            {"MutableMonster1", 19},
                            {"UnvulnerableMonster", 19},
                            {"Ghost", 20},
                            {"Sandwich", 23},
                            {"Diamond", 23},
                            {"Cup", 20},
                            {"Heart", 5}};
    for (const Actor& a : actors) {
        ClipData c = clip(a.clip);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            EXPECT_EQ(frameSize(c, int(f)).width, 2 * (14 + a.offset)) << a.clip << " " << f;
        }
    }
}

TEST(Clips, ButtonsLookDifferentWhenHoveredAndPressed) {
    for (const char* b : {"btclose", "btdown", "bthelp", "BtnNew", "BtnNew2", "BtnTop10",
                          "BtnSetup", "btMoreGames", "btOk", "btCancel", "btPlay", "btYes", "btNo",
                          "btClose2", "btClear", "btPublish", "btBlank", "EditBox"}) {
        ClipData c = clip(b);
        ASSERT_GE(c.frames.size(), 3u) << b;
        const auto& normal = c.bitmaps[c.frames[0].bitmap].bgrTopDown;
        const auto& hover = c.bitmaps[c.frames[1].bitmap].bgrTopDown;
        const auto& pressed = c.bitmaps[c.frames[2].bitmap].bgrTopDown;
        EXPECT_NE(normal, hover) << b;
        EXPECT_NE(normal, pressed) << b;
        EXPECT_NE(hover, pressed) << b;
    }
}

}  // namespace

namespace {

bool visible(const ClipBitmapData& b, int x, int y) {
    const uint8_t* p = &b.bgrTopDown[(size_t(y) * b.width + x) * 3];
    return p[0] != (b.key & 0xFF) || p[1] != ((b.key >> 8) & 0xFF) ||
           p[2] != ((b.key >> 16) & 0xFF);
}

// The first row of a picture that holds a visible (non-key) pixel.
int topVisibleRow(const ClipBitmapData& b) {
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (visible(b, x, y)) return y;
    return b.height;
}

}  // namespace

TEST(Clips, HangingMonstersGripTheRimOfTheirHole) {
    // A monster in a hole is drawn 53 px below its standing place (feet 46 px under the tile's
    // top), so its frame starts 7 px below the top of the tile it hangs in, and the monster is
    // drawn behind that tile. The open hole leaves the middle of the tile clear (about x 6 to 22
    // of its 28 px); the raised hands must show there, and the picture keep an edge of key colour.
    const int frameTopBelowTile = 53 - 46;
    const int frameLeftOfCell = 19;
    const int tileHeight = frameSize(clip("Tile"), 0).height;
    for (const char* name :
         {"SimpleMonster1", "SimpleMonster2", "SimpleMonster3", "MutableMonster1",
          "MutableMonster2", "MutableMonster3", "UnvulnerableMonster"}) {
        ClipData c = clip(name);
        for (int f = 13; f <= 16; ++f) {
            SCOPED_TRACE(std::string(name) + " frame " + std::to_string(f));
            const ClipBitmapData& b = c.bitmaps[c.frames[f].bitmap];
            EXPECT_GE(topVisibleRow(b), 1);
            int inHole = 0;
            for (int y = 0; y < tileHeight - frameTopBelowTile; ++y)
                for (int x = frameLeftOfCell + 6; x <= frameLeftOfCell + 22; ++x)
                    inHole += visible(b, x, y);
            EXPECT_GT(inHole, 20) << "pixels of the monster seen through its hole";
        }
    }
}

TEST(Clips, ActorPicturesAreNotCutAtTheirEdges) {
    // A figure that reaches the edge of its picture is cut off there on screen: every frame
    // of the actors keeps a clean edge of key colour all round.
    for (const char* name :
         {"Grubler", "SimpleMonster1", "SimpleMonster2", "SimpleMonster3", "MutableMonster1",
          "MutableMonster2", "MutableMonster3", "UnvulnerableMonster", "Ghost", "Sandwich",
          "Diamond", "Cup", "Heart"}) {
        ClipData c = clip(name);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            const ClipBitmapData& b = c.bitmaps[c.frames[f].bitmap];
            int top = 0, bottom = 0, left = 0, right = 0;
            for (int x = 0; x < b.width; ++x) {
                top += visible(b, x, 0);
                bottom += visible(b, x, b.height - 1);
            }
            for (int y = 0; y < b.height; ++y) {
                left += visible(b, 0, y);
                right += visible(b, b.width - 1, y);
            }
            EXPECT_EQ(top + bottom + left + right, 0)
                << name << " frame " << f << ": top " << top << ", bottom " << bottom << ", left "
                << left << ", right " << right;
        }
    }
}
