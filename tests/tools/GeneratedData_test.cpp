// The files the build generates into the data folder: sounds the mixer can play
// as they are, pictures the texture manager and the font loader accept, and a
// texture list that names what the game looks up. The tools must also write
// the same bytes on every run.
#include "sound/WaveFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Bin = MIRVOLAN_BINARY_DIR;

std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

uint32_t U16(const std::vector<uint8_t>& d, size_t at) {
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8;
}
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
    return U16(d, at) | U16(d, at + 2) << 16;
}
bool Tag(const std::vector<uint8_t>& d, size_t at, const char* tag) {
    return d.size() >= at + 4 && std::equal(tag, tag + 4, d.begin() + long(at));
}
bool PowerOfTwo(int64_t v) {
    return v > 0 && (v & (v - 1)) == 0;
}
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A 24-bit bitmap read the way the game's readers see it: rows from the top.
struct TBmp {
    int W = 0, H = 0;
    std::vector<uint8_t> Rgb;
    const uint8_t* Px(int x, int y) const { return &Rgb[(size_t(y) * size_t(W) + size_t(x)) * 3]; }
    bool Black(int x, int y) const { return Px(x, y)[0] == 0 && Px(x, y)[1] == 0 && Px(x, y)[2] == 0; }
};

// Empty string when the file is an uncompressed 24-bit bitmap of power-of-two size.
std::string ReadBmp(const fs::path& p, TBmp& out) {
    std::vector<uint8_t> d = ReadFile(p);
    if (d.size() < 54) return "shorter than the headers";
    if (d[0] != 'B' || d[1] != 'M') return "no BM signature";
    if (U32(d, 2) != d.size()) return "file size field is wrong";
    const uint32_t offset = U32(d, 10);
    if (U32(d, 14) < 40) return "info header too small";
    const int32_t w = int32_t(U32(d, 18)), h = int32_t(U32(d, 22));
    if (U16(d, 26) != 1) return "planes is not 1";
    if (U16(d, 28) != 24) return "not 24 bits per pixel";
    if (U32(d, 30) != 0) return "compressed";
    if (!PowerOfTwo(w) || !PowerOfTwo(h < 0 ? -int64_t(h) : h)) return "size is not a power of two";
    const size_t rowBytes = (size_t(w) * 3 + 3) & ~size_t(3);
    const int rows = h < 0 ? -h : h;
    if (offset < 54 || offset + rowBytes * size_t(rows) > d.size()) return "pixel data runs past the file";
    out.W = w;
    out.H = rows;
    out.Rgb.resize(size_t(w) * size_t(rows) * 3);
    for (int y = 0; y < rows; ++y) {
        const int fileRow = h > 0 ? rows - 1 - y : y;
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                out.Rgb[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)] =
                    d[offset + size_t(fileRow) * rowBytes + size_t(x) * 3 + size_t(2 - c)];
    }
    return "";
}

// Sounds the game and the sprite file name, with the longest each may run and
// its loudest sample. Shots are fired many times a second and share eight
// voices that play to the end, so they must be short; the ambient layers play
// under everything and must stay soft.
struct TSoundCase {
    const char* Name;
    double MaxSeconds;
    double MaxPeak; // share of full scale
};
const TSoundCase SoundCases[] = {
    {"crunch", 2.5, 0.99},
    {"crunch2", 1.0, 0.99},
    {"pop", 0.5, 0.99},
    {"BossHit", 0.6, 0.99},
    {"MediumBoom", 2.5, 0.99},
    {"NukeBoom", 5.0, 0.8},
    {"megalaser", 3.2, 0.99},
    {"missile", 1.2, 0.99},
    {"mine", 0.8, 0.99},
    {"L1_SingleLaser", 0.3, 0.99},
    {"L1_DualLaser", 0.3, 0.99},
    {"L1_Spread", 0.35, 0.99},
    {"WeaponHit", 0.5, 0.99},
    {"newgame", 2.5, 0.99},
    {"Keypress", 0.1, 0.99},
    {"Intro1", 4.0, 0.99},
    {"Powerup", 1.0, 0.99},
    {"BackgroundFirstLayer1", 8.0, 0.5},
    {"BackgroundFirstLayer2", 8.0, 0.5},
    {"BackgroundSecondLayer1", 8.0, 0.5},
    {"BackgroundSecondLayer2", 8.0, 0.5},
    {"BackgroundSecondLayer3", 8.0, 0.5},
    {"AlienShot1", 0.4, 0.99},
    {"AlienShot2", 0.4, 0.99},
    {"AlienBomb", 0.5, 0.99},
    {"AlienMissile", 0.8, 0.99},
    {"BossShot", 0.6, 0.99},
    {"HomerTaunt1", 1.5, 0.99},
    {"HomerTaunt2", 1.5, 0.99},
};

} // namespace

TEST(GeneratedSounds, EveryNamedSoundIsPcmTheMixerPlaysAsItIs) {
    for (const TSoundCase& c : SoundCases) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint8_t> d = ReadFile(fs::path(Bin) / "sounds" / (std::string(c.Name) + ".wav"));
        ASSERT_GE(d.size(), 44u) << "missing or truncated";
        EXPECT_TRUE(Tag(d, 0, "RIFF") && Tag(d, 8, "WAVE") && Tag(d, 12, "fmt "));
        EXPECT_EQ(U32(d, 4), d.size() - 8);
        const uint32_t fmtSize = U32(d, 16);
        ASSERT_GE(fmtSize, 16u);
        ASSERT_GE(d.size(), 28 + fmtSize);
        EXPECT_EQ(U16(d, 20), 1u) << "PCM";
        const uint32_t channels = U16(d, 22), rate = U32(d, 24), bits = U16(d, 34);
        EXPECT_TRUE(channels == 1 || channels == 2);
        EXPECT_TRUE(bits == 8 || bits == 16);
        // The mixer reads only the low half of the rate and resamples by whole
        // ratios, so only these rates keep their pitch at 11025, 22050 and 44100.
        EXPECT_TRUE(rate == 11025 || rate == 22050 || rate == 44100) << rate;
        TWaveFormat format;
        EXPECT_EQ(ReadWaveFormat(d.data(), d.size(), format), "") << "the mixer's own reader takes it";
        const uint32_t align = channels * bits / 8;
        EXPECT_EQ(U16(d, 32), align);
        EXPECT_EQ(U32(d, 28), rate * align);
        // The samples must be the chunk right after the fmt chunk.
        EXPECT_TRUE(Tag(d, 20 + fmtSize, "data"));
        const uint32_t dataSize = U32(d, 24 + fmtSize);
        ASSERT_LE(28 + fmtSize + uint64_t(dataSize), d.size());
        ASSERT_EQ(dataSize % align, 0u);
        if (bits != 16 || channels != 1) continue; // the levels below read 16-bit mono
        const size_t n = dataSize / 2;
        const double seconds = double(n) / rate;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LE(seconds, c.MaxSeconds);
        int peak = 0, clipped = 0;
        double energy = 0;
        for (size_t i = 0; i < n; ++i) {
            int v = int16_t(U16(d, 28 + fmtSize + i * 2));
            peak = std::max(peak, std::abs(v));
            clipped += std::abs(v) >= 32767;
            energy += double(v) * v;
        }
        EXPECT_EQ(clipped, 0);
        EXPECT_LE(peak, c.MaxPeak * 32767);
        EXPECT_GT(std::sqrt(energy / double(n)), 0.01 * 32767) << "close to silent";
        const int last = int16_t(U16(d, 28 + fmtSize + (n - 1) * 2));
        EXPECT_LT(std::abs(last), 300) << "a sound that stops short of silence clicks";
    }
}

TEST(GeneratedPictures, EveryPictureIsA24BitPowerOfTwoBitmap) {
    std::vector<fs::path> files = {fs::path(Bin) / "Textures" / "Fonts" / "Font.bmp"};
    for (const auto& e : fs::directory_iterator(fs::path(Bin) / "Textures" / "Game"))
        if (e.path().extension() == ".bmp") files.push_back(e.path());
    ASSERT_GT(files.size(), 6u);
    for (const fs::path& f : files) {
        TBmp b;
        EXPECT_EQ(ReadBmp(f, b), "") << f;
    }
}

// The font picture read as the font loader reads it: the header in the top row,
// cells placed by glyph index, a later glyph winning a repeated code.
struct FontPicture : testing::Test {
    void SetUp() override {
        ASSERT_EQ(ReadBmp(fs::path(Bin) / "Textures" / "Fonts" / "Font.bmp", pic), "");
        auto v16 = [&](int x) { return int(pic.Px(x, 0)[0]) + 256 * int(pic.Px(x, 0)[1]); };
        count = pic.Px(0, 0)[0];
        cellW = v16(1);
        cellH = v16(2);
        perRow = v16(3);
        ASSERT_GT(perRow, 0);
        ASSERT_GT(cellW, 2);
        ASSERT_GT(cellH, 2);
        ASSERT_LE(5 + count, pic.W);
        for (int k = 0; k < count; ++k) glyphOf[pic.Px(5 + k, 0)[0]] = k;
    }
    int Col(int ch) { return glyphOf.at(ch) % perRow; }
    int Row(int ch) { return glyphOf.at(ch) / perRow; }
    // Whether any pixel in the cell's rectangle [x0, x1) x [y0, y1), relative to its corner, is not black.
    bool Ink(int ch, int x0, int x1, int y0, int y1) {
        const int cx = Col(ch) * cellW, cy = Row(ch) * cellH;
        for (int y = cy + y0; y < cy + y1; ++y)
            for (int x = cx + x0; x < cx + x1; ++x)
                if (x >= 0 && x < pic.W && y >= 0 && y < pic.H && !pic.Black(x, y)) return true;
        return false;
    }
    TBmp pic;
    int count = 0, cellW = 0, cellH = 0, perRow = 0;
    std::map<int, int> glyphOf;
};

TEST_F(FontPicture, EveryPrintableCharacterHasACellInsideThePictureAwayFromTheHeader) {
    for (int ch = 32; ch <= 126; ++ch) {
        SCOPED_TRACE(ch);
        ASSERT_TRUE(glyphOf.count(ch));
        EXPECT_LE((Col(ch) + 1) * cellW, pic.W);
        EXPECT_LE((Row(ch) + 1) * cellH, pic.H);
        // The header row is the top row of every cell in grid row 0.
        EXPECT_GT(Row(ch), 0);
        if (ch != ' ') {
            EXPECT_TRUE(Ink(ch, 0, cellW, 0, cellH)) << "no glyph drawn";
        }
    }
    EXPECT_FALSE(Ink(' ', 0, cellW, 0, cellH)) << "space must be all transparent";
}

TEST_F(FontPicture, GlyphsStayInsideWhatTheQuadsShow) {
    // A quad spans from one texel left of the cell to one short of its right
    // and bottom edges: the cell's last column and row are never shown.
    for (int ch = 33; ch <= 126; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_FALSE(Ink(ch, cellW - 1, cellW, 0, cellH));
        EXPECT_FALSE(Ink(ch, 0, cellW, cellH - 1, cellH));
    }
    // The score draws digits to 0.95 of their right coordinate and trims a
    // twentieth off the top; a digit must survive both.
    for (int ch = '0'; ch <= '9'; ++ch) {
        SCOPED_TRACE(ch);
        const double right = 0.95 * (Col(ch) * cellW + cellW - 1) - Col(ch) * cellW; // in cell pixels
        EXPECT_FALSE(Ink(ch, int(std::floor(right)), cellW, 0, cellH));
        EXPECT_FALSE(Ink(ch, 0, cellW, 0, int(std::ceil(cellH / 20.0))));
    }
}

namespace {

struct TIniSection {
    std::string Name;
    std::map<std::string, std::string> Keys; // upper-case keys
};

std::vector<TIniSection> ReadIni(const fs::path& p) {
    std::vector<TIniSection> out;
    std::ifstream f(p);
    std::string line;
    auto trim = [](std::string s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
        size_t i = 0;
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        return s.substr(i);
    };
    while (std::getline(f, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']')
            out.push_back({line.substr(1, line.size() - 2), {}});
        else if (size_t eq = line.find('='); eq != std::string::npos && !out.empty())
            out.back().Keys[Upper(trim(line.substr(0, eq)))] = trim(line.substr(eq + 1));
    }
    return out;
}

} // namespace

TEST(GeneratedTextureList, NamesTheSixLookedUpTexturesAndOnlyPicturesThatExist) {
    const fs::path folder = fs::path(Bin) / "Textures" / "Game";
    const std::vector<TIniSection> sections = ReadIni(folder / "Textures.ini");
    ASSERT_FALSE(sections.empty());
    std::map<std::string, const TIniSection*> byName;
    for (const TIniSection& s : sections) {
        SCOPED_TRACE(s.Name);
        const std::string name = Upper(fs::path(s.Name).stem().string());
        EXPECT_FALSE(byName.count(name)) << "named twice";
        byName[name] = &s;
        ASSERT_TRUE(s.Keys.count("TEXTURE"));
        TBmp pic, mask;
        ASSERT_EQ(ReadBmp(folder / s.Keys.at("TEXTURE"), pic), "");
        if (s.Keys.count("ALPHA")) {
            ASSERT_EQ(ReadBmp(folder / s.Keys.at("ALPHA"), mask), "");
            EXPECT_EQ(mask.W, pic.W);
            EXPECT_EQ(mask.H, pic.H);
        }
    }
    for (const char* wanted : {"LOGO", "GAMEOVER", "GAUSSIANBOMB", "PARTICLE", "HALOEFFECT", "CHEESEWIRE"}) {
        SCOPED_TRACE(wanted);
        ASSERT_TRUE(byName.count(wanted));
        // All six are blended, so each brings its alpha; and as the textures
        // repeat, their side edges must be clear or filtering drags the far
        // side in.
        ASSERT_TRUE(byName[wanted]->Keys.count("ALPHA"));
        TBmp mask;
        ASSERT_EQ(ReadBmp(folder / byName[wanted]->Keys.at("ALPHA"), mask), "");
        for (int y = 0; y < mask.H; ++y) {
            EXPECT_EQ(mask.Px(0, y)[2], 0) << "row " << y;
            EXPECT_EQ(mask.Px(mask.W - 1, y)[2], 0) << "row " << y;
        }
    }
}

namespace {

std::string CachedFontPath() {
    std::ifstream f(fs::path(Bin) / "CMakeCache.txt");
    std::string line;
    const std::string key = "MIRVOLAN_SANS_BOLD:FILEPATH=";
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    return "";
}

bool SameFiles(const fs::path& a, const fs::path& b) {
    return ReadFile(a) == ReadFile(b) && !ReadFile(a).empty();
}

} // namespace

TEST(GeneratedData, ToolsWriteTheSameBytesEveryRun) {
    const std::string font = CachedFontPath();
    if (font.empty()) GTEST_SKIP() << "no font path in the build cache";
    const fs::path tmp =
        fs::temp_directory_path() / ("mirvolan_tools_" + std::to_string(std::random_device{}()));
    fs::create_directories(tmp);
    const std::string tools = Bin + "/tools/";
    const std::string quiet = " >/dev/null 2>&1";
    ASSERT_EQ(
        std::system(
            (tools + "mirvolan_sfx --out '" + tmp.string() + "' crunch L1_Spread Intro1" + quiet).c_str()),
        0);
    ASSERT_EQ(std::system((tools + "mirvolan_fontpic --font '" + font + "' --out '" +
                           (tmp / "Font.bmp").string() + "'" + quiet)
                              .c_str()),
              0);
    ASSERT_EQ(std::system((tools + "mirvolan_texpic --font '" + font + "' --out '" + tmp.string() +
                           "' gameover haloeffect alienskin" + quiet)
                              .c_str()),
              0);
    for (const char* s : {"crunch", "L1_Spread", "Intro1"})
        EXPECT_TRUE(
            SameFiles(tmp / (std::string(s) + ".wav"), fs::path(Bin) / "sounds" / (std::string(s) + ".wav")))
            << s;
    EXPECT_TRUE(SameFiles(tmp / "Font.bmp", fs::path(Bin) / "Textures" / "Fonts" / "Font.bmp"));
    for (const char* p : {"gameover.bmp", "gameover_mask.bmp", "haloeffect_mask.bmp", "alienskin.bmp"})
        EXPECT_TRUE(SameFiles(tmp / p, fs::path(Bin) / "Textures" / "Game" / p)) << p;
    fs::remove_all(tmp);
}
