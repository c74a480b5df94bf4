// The model generator: the build's models are exactly what the tool writes,
// on every run, and the build makes every model the tool knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Bin = MIRVOLAN_BINARY_DIR;
const std::string Tool = Bin + "/tools/mirvolan_modelgen";

// A file that cannot be opened gives an empty vector, just as an empty file does, so two missing
// files would compare equal; the caller has to check for emptiness as well.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class ModelGen : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Tool)) GTEST_SKIP() << "the model generator has not been built";
        // The random suffix keeps runs that overlap out of each other's folders.
        Tmp = fs::temp_directory_path() / ("mirvolan_modelgen_" + std::to_string(std::random_device{}()));
        fs::create_directories(Tmp);
    }
    void TearDown() override {
        // TearDown runs even when SetUp skips the test, and Tmp is still empty then, so there is
        // nothing to remove.
        if (!Tmp.empty()) fs::remove_all(Tmp);
    }
    // The tool's output goes to /dev/null, so a caller learns the outcome from the exit status
    // alone.
    int Run(const std::string& args) { return std::system((Tool + " " + args + " >/dev/null 2>&1").c_str()); }
    fs::path Tmp;
};

TEST_F(ModelGen, WritesTheSameBytesAsTheBuildEveryRun) {
    const std::vector<std::string> names = {"raven3", "bigcheese", "pu_nuke", "SceneryGeode", "fly1"};
    std::string args = "--out '" + Tmp.string() + "'";
    for (const auto& n : names) args += " " + n;
    ASSERT_EQ(Run(args), 0);
    for (const auto& n : names) {
        std::vector<uint8_t> fresh = ReadFile(Tmp / (n + ".wrl"));
        EXPECT_FALSE(fresh.empty()) << n;
        EXPECT_TRUE(fresh == ReadFile(fs::path(Bin) / "Meshes" / (n + ".wrl"))) << n;
    }
}

TEST_F(ModelGen, TheBuildMakesEveryModelTheToolKnowsAndAnUnknownNameFails) {
    const fs::path list = Tmp / "list.txt";
    // Calls the tool directly, because Run throws away the standard output that is needed here.
    ASSERT_EQ(std::system((Tool + " --list > '" + list.string() + "'").c_str()), 0);
    std::ifstream f(list);
    std::set<std::string> known;
    for (std::string line; std::getline(f, line);)
        if (!line.empty()) known.insert(line);
    // Guards the loop below, which would pass without checking anything if the list came out
    // empty.
    EXPECT_GT(known.size(), 50u);
    for (const auto& n : known) EXPECT_TRUE(fs::exists(fs::path(Bin) / "Meshes" / (n + ".wrl"))) << n;
    EXPECT_NE(Run("--out '" + Tmp.string() + "' no_such_model"), 0);
    // A refused name must not leave a file behind that could pass for a model.
    EXPECT_FALSE(fs::exists(Tmp / "no_such_model.wrl"));
}

} // namespace
