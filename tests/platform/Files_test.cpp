/*
 * Runs path lookup, file reading, folder listing and INI storage against real files on disk. The
 * fixture makes a folder before each test and removes it afterwards; a test fills it through Write
 * and passes absolute paths built from R() to the platform functions. Many requests spell a name
 * in another letter case or with backslashes, so the expected results hold only on a file system
 * that keeps letter case apart.
 */
#include "platform/Files.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TempFolder : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together make the folder unique, so test processes
        // running side by side do not delete each other's files.
        root = fs::temp_directory_path() / ("mirvolan_files_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void Write(const fs::path& rel, const std::string& text) {
        // An ofstream creates a file but not its folders, so the parents have to exist first.
        fs::create_directories((root / rel).parent_path());
        // The unnamed stream closes at the end of this statement, so the text has been written out
        // before the test goes on. Binary mode keeps the bytes as given.
        std::ofstream(root / rel, std::ios::binary) << text;
    }
    std::string R() const { return root.string(); }
    fs::path root;
};

} // namespace

using namespace platform;

TEST_F(TempFolder, BackslashUpperCasePathsFindTheRealFiles) {
    Write("Textures/Fonts/Font.bmp", "x");
    Write("sounds/Crunch.wav", "y");
    auto font = ResolvePath(R() + "/TEXTURES\\FONTS\\font.BMP");
    ASSERT_TRUE(font);
    EXPECT_EQ(*font, R() + "/Textures/Fonts/Font.bmp");
    EXPECT_TRUE(FileExists(R() + "\\sounds\\CRUNCH.wav"));
    // The folder exists, but no name in it matches in any letter case, so the result is empty.
    EXPECT_FALSE(ResolvePath(R() + "/sounds/none.wav"));
    EXPECT_FALSE(FileExists(R() + "/sounds")) << "a folder is not a file";
}

TEST_F(TempFolder, MessagesShowPathsAsTheFileSystemHasThem) {
    Write("Textures/Fonts/Font.bmp", "x");
    const struct {
        std::string path, shown;
    } cases[] = {
        {R() + "/TEXTURES\\FONTS\\font.BMP", R() + "/Textures/Fonts/Font.bmp"}, // found: its real name
        {R() + "/Meshes\\sprites.txt", R() + "/Meshes/sprites.txt"}, // missing: only the separators
        {"Game\\logo.bmp", "Game/logo.bmp"}, // relative: never looked up from wherever we started
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownPath(c.path), c.shown) << c.path;
}

TEST_F(TempFolder, ExactNameWinsOverCaseBlindOne) {
    Write("a/Model.wrl", "1");
    // Two names that differ only in case must be two files here. With both present, a lookup that
    // took the first case-blind match would answer one of the two requests wrongly.
    Write("a/MODEL.wrl", "2");
    EXPECT_EQ(*ResolvePath(R() + "/a/MODEL.wrl"), R() + "/a/MODEL.wrl");
    EXPECT_EQ(*ResolvePath(R() + "/a/Model.wrl"), R() + "/a/Model.wrl");
}

TEST_F(TempFolder, ReadWholeFileAndListFiles) {
    Write("s/b.wav", "bb");
    Write("s/A.wav", "a");
    // A subfolder beside the files shows that ListFiles leaves folders out.
    fs::create_directories(root / "s/sub");
    std::vector<uint8_t> data;
    ASSERT_TRUE(ReadWholeFile(R() + "/S/B.WAV", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), "bb");
    EXPECT_FALSE(ReadWholeFile(R() + "/s/missing", data));
    EXPECT_EQ(ListFiles(R() + "/S"), (std::vector<std::string>{"A.wav", "b.wav"}));
    EXPECT_TRUE(ListFiles(R() + "/nowhere").empty());
}

TEST_F(TempFolder, ListFilesSortsWhateverTheFolderOrder) {
    // Twenty names made in reverse order, and a pair that differs only in case:
    // the list is in byte order, capitals first, whatever order the folder keeps.
    std::vector<std::string> expected;
    for (int i = 19; i >= 0; --i) {
        // Counts down from 'a' + 19, so layert.wav is made first and layera.wav last.
        const std::string name = std::string("layer") + char('a' + i) + ".wav";
        Write("many/" + name, name);
        expected.push_back(name);
    }
    Write("many/pop.wav", "lower");
    Write("many/Pop.wav", "upper");
    expected.push_back("Pop.wav");
    expected.push_back("pop.wav");
    std::sort(expected.begin(), expected.end());
    // Checks the expectation itself: 'P' (80) sorts before 'l' (108), so this plain sort is the
    // byte order wanted.
    ASSERT_EQ(expected.front(), "Pop.wav");
    EXPECT_EQ(ListFiles(R() + "/many"), expected);
}

TEST_F(TempFolder, IniKeepsOtherSectionsAndReadsCaseBlind) {
    Write("game.ini", "[Startup]\nDisplayMode=2\nColour=24\n[Keys]\nForwards=38\nJunk=abc\n");
    {
        // The inner block ends this object's life before the file is opened again, so the 87 read
        // below can only come from the disk.
        TIniFile ini(R() + "/game.ini");
        EXPECT_TRUE(ini.SectionExists("startup"));
        EXPECT_EQ(ini.ReadInteger("STARTUP", "displaymode", -1), 2);
        EXPECT_EQ(ini.ReadInteger("Keys", "Junk", 5), 5) << "not a number gives the default";
        EXPECT_EQ(ini.ReadInteger("Keys", "Missing", 9), 9);
        ini.WriteInteger("Keys", "Forwards", 87);
        ASSERT_TRUE(ini.UpdateFile());
    }
    TIniFile again(R() + "/game.ini");
    EXPECT_EQ(again.ReadInteger("Keys", "Forwards", 0), 87);
    // Startup was not written to, so its 24 shows that saving one section carries the others over.
    EXPECT_EQ(again.ReadInteger("Startup", "Colour", 0), 24);
}

TEST_F(TempFolder, MissingIniIsEmptyAndCanBeWritten) {
    TIniFile ini(R() + "/new.ini");
    EXPECT_FALSE(ini.SectionExists("Startup"));
    ini.WriteString("Startup", "Mode", "x");
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_TRUE(fs::exists(root / "new.ini"));
    // Linux allows no new folders under /proc, even for root, so this save fails whoever runs the
    // tests.
    TIniFile unwritable("/proc/no/such/folder/x.ini");
    unwritable.WriteString("A", "B", "C");
    EXPECT_FALSE(unwritable.UpdateFile());
}

TEST_F(TempFolder, FailedIniWriteKeepsTheFileThatWasThere) {
    Write("keep.ini", "[Startup]\nColour=16\n");
    TIniFile ini(R() + "/keep.ini");
    ini.WriteInteger("Startup", "Colour", 32);
    // The temporary's name is taken by a folder, so it cannot be written: the
    // old file must stay whole.
    fs::create_directory(root / ("keep.ini.tmp" + std::to_string(::getpid())));
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_EQ(TIniFile(R() + "/keep.ini").ReadInteger("Startup", "Colour", 0), 16);
    fs::remove(root / ("keep.ini.tmp" + std::to_string(::getpid())));
    // There is no second WriteInteger: the object still holds 32 after the failed save, and trying
    // again is enough to store it.
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(TIniFile(R() + "/keep.ini").ReadInteger("Startup", "Colour", 0), 32);
    // Counts the folder's entries; the one that remains is keep.ini.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1) << "no temporary left";
}
