// clptool as a developer uses it: pack PNG frames into a clip, describe it, draw its
// sheet, and be told clearly what is wrong with a bad description or file.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/BmpFile.h"
#include "engine/ClipWriter.h"
#include "engine/DataPath.h"

namespace fs = std::filesystem;

// Runs the built clptool through the shell in a temp folder of its own and judges it by exit code,
// printed text and the files it leaves. SetUp skips a test when clptool or convert is absent, and
// otherwise starts with an empty folder that TearDown deletes. Tests create input with write() and
// convert, then call sh(), which works inside that folder, so commands can use bare file names. A
// packed clip is read back with readClip to check its contents.
class ClipToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tool = std::string(GRUBLER_BUILD_DIR) + "/tools/clptool";
        if (!fs::exists(tool)) GTEST_SKIP() << "clptool is not built: " << tool;
        if (std::system("command -v convert >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "ImageMagick's convert is not installed";
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("grubler_clptool_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, when dir is still empty and there is nothing
        // to delete.
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Runs a shell command in the temp dir; its exit code and what it printed.
    int sh(const std::string& cmd, std::string* output = nullptr) {
        // The redirection belongs to cmd alone, and && keeps cmd from running elsewhere if the cd
        // fails.
        std::string full = "cd '" + dir.string() + "' && " + cmd + " >out.txt 2>&1";
        int rc = std::system(full.c_str());
        std::ifstream in(dir / "out.txt");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (output) *output = text;
        // std::system returns a wait status, not an exit code. A shell ended by a signal gives -1,
        // which cannot pass for success.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next command reads it.
        std::ofstream(dir / name) << text;
    }
    std::string tool;
    fs::path dir;
};

TEST_F(ClipToolTest, PacksPngFramesIntoAClip) {
    ASSERT_EQ(sh("convert -size 4x3 xc:none -fill red -draw 'point 1,1' a.png"), 0);
    ASSERT_EQ(sh("convert -size 2x2 xc:'#123456' b.png"), 0);
    write("walk.txt",
          "# two pictures, three frames\nfps 12.5\nkey 00ff00\n"
          "a.png 0 0 0\nb.png 1.5 -2 3 3 0\na.png 0 0 0 1\n");
    ASSERT_EQ(sh(tool + " pack walk.txt walk.clp"), 0);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile((dir / "walk.clp").string(), bytes));
    ClipData clip;
    std::string error;
    ASSERT_TRUE(readClip(bytes.data(), bytes.size(), clip, error)) << error;
    // 12.5 and 1.5 are exact in binary, so plain equality is enough here and below.
    EXPECT_EQ(clip.framesPerSecond, 12.5f);
    ASSERT_EQ(clip.bitmaps.size(), 2u);  // the repeated PNG is one picture
    ASSERT_EQ(clip.frames.size(), 3u);
    EXPECT_EQ(clip.frames[2].bitmap, 0);
    EXPECT_EQ(clip.frames[1].x, 1.5);
    EXPECT_EQ(clip.frames[1].y, -2);
    EXPECT_EQ(clip.frames[1].commands, (std::vector<int32_t>{3, 0}));
    const ClipBitmapData& a = clip.bitmaps[0];
    EXPECT_EQ(a.key, 0x00FF00u);
    auto pixel = [&](const ClipBitmapData& b, int x, int y) {
        // Rows follow each other without padding. In the picture 4 wide, pixel (1, 1) starts at
        // byte (1 * 4 + 1) * 3 = 15.
        const uint8_t* p = &b.bgrTopDown[(size_t(y) * b.width + x) * 3];
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    EXPECT_EQ(pixel(a, 1, 1), 0xFF0000u);  // the opaque pixel
    EXPECT_EQ(pixel(a, 0, 0), 0x00FF00u);  // transparent ones became the key
    EXPECT_EQ(pixel(clip.bitmaps[1], 1, 1), 0x123456u);

    std::string text;
    ASSERT_EQ(sh(tool + " info walk.clp", &text), 0);
    EXPECT_NE(text.find("frame rate: 12.5"), std::string::npos) << text;
    EXPECT_NE(text.find("frame 1: 2 x 2 at (1.5, -2, 3), bitmap 1, commands [3 0]"),
              std::string::npos)
        << text;

    ASSERT_EQ(sh(tool + " png walk.clp sheet.png"), 0);
    ASSERT_EQ(sh("convert sheet.png BMP3:sheet.bmp"), 0);
    ASSERT_TRUE(readWholeFile((dir / "sheet.bmp").string(), bytes));
    DecodedImage sheet;
    ASSERT_TRUE(decodeBmp(bytes.data(), bytes.size(), sheet));
    EXPECT_GE(sheet.width, 3 * 16);  // three cells side by side
}

TEST_F(ClipToolTest, ErrorsNameTheFileAndTheFault) {
    ASSERT_EQ(sh("convert -size 2x2 xc:red a.png"), 0);
    write("junk.clp", "not a clip at all, just some words");
    struct Case {
        const char* name;
        std::string description;  // written to d.txt unless empty
        std::string command;
        std::string message;
    };
    const Case cases[] = {
        {"missing PNG", "fps 10\nnone.png 0 0 0\n", "pack d.txt o.clp", "none.png"},
        {"bad position", "fps 10\na.png 0 x 0\n", "pack d.txt o.clp", "d.txt:2:"},
        {"bad command word", "fps 10\na.png 0 0 0 stop\n", "pack d.txt o.clp", "'stop'"},
        {"no frame rate", "a.png 0 0 0\n", "pack d.txt o.clp", "d.txt:1: expected the frame rate"},
        {"no frames", "fps 10\n", "pack d.txt o.clp", "no frames"},
        {"damaged clip", "", "info junk.clp", "junk.clp: bad magic"},
        {"missing clip", "", "png nothing.clp o.png", "nothing.clp: cannot be read"},
        {"wrong arguments", "", "info", "usage"},
    };
    for (const Case& c : cases) {
        // Cases without a description leave the previous d.txt in place, which is harmless because
        // their commands do not name it.
        if (!c.description.empty()) write("d.txt", c.description);
        std::string text;
        EXPECT_NE(sh(tool + " " + c.command, &text), 0) << c.name;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.name << ": " << text;
    }
    // All the failing pack commands name o.clp as output, so this checks that none of them left a
    // file behind.
    EXPECT_FALSE(fs::exists(dir / "o.clp"));
}
