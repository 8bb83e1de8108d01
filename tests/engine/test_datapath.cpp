// Data file names as the game writes them ("CLP\btOk.clp") reach the files of the
// data folder whatever the case of the names on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/DataPath.h"

namespace fs = std::filesystem;

class DataPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("grubler_datapath_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "CLP");
        std::ofstream(root / "CLP" / "btOK.clp") << "clip";
        std::ofstream(root / "Params.dat") << "params";
        setDataDirectory(root.string());
    }
    void TearDown() override {
        setDataDirectory("");
        fs::remove_all(root);
    }
    std::string under(const std::string& rel) const { return (root / rel).string(); }
    fs::path root;
};

TEST_F(DataPathTest, GameNamesResolveInTheDataFolder) {
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"CLP\\btOK.clp", under("CLP/btOK.clp")},
        {"CLP\\btOk.clp", under("CLP/btOK.clp")},
        {"clp\\BTOK.CLP", under("CLP/btOK.clp")},
        {"\\CLP\\btOk.clp", under("CLP/btOK.clp")},
        {"params.DAT", under("Params.dat")},
        // Names that do not exist keep the form they would have.
        {"CLP\\missing.clp", under("CLP/missing.clp")},
        {"NoSuchDir\\x.clp", under("NoSuchDir/x.clp")},
        // Names the game means as they stand.
        {"C:\\Games\\x.clp", "C:\\Games\\x.clp"},
        {"\\\\server\\x.clp", "\\\\server\\x.clp"},
        {"x", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(resolveDataPath(c.name), c.expected) << c.name;
}

TEST_F(DataPathTest, AbsolutePathsAreLookedUpToo) {
    EXPECT_EQ(resolveDataPath(under("clp/BTOK.clp")), under("CLP/btOK.clp"));
}

TEST_F(DataPathTest, DataFolderDefaultsToTheProgramsFolder) {
    EXPECT_EQ(dataDirectory(), root.string() + "/");
    setDataDirectory("");
    EXPECT_EQ(dataDirectory(), fs::read_symlink("/proc/self/exe").parent_path().string() + "/");
}

TEST_F(DataPathTest, ReadsWholeFiles) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(resolveDataPath("CLP\\btok.clp"), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "clip");
    EXPECT_FALSE(readWholeFile(resolveDataPath("CLP\\none.clp"), bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(readWholeFile(under("CLP"), bytes));  // a folder is not a file
    EXPECT_FALSE(readWholeFile("", bytes));
}
