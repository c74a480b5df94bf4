/*
 * Checks that bitmap and JPEG bytes decode to RGB pictures with the top row first, and that
 * damaged input raises EImageError. Most tests build a picture with Quadrants, encode it in memory
 * with the testsupport helpers, then decode it and compare: exactly for bitmaps, within a
 * tolerance for lossy JPEG. The damaged cases are mostly good files with a few bytes patched, cut
 * or inserted. The tests at the end go through files on disk and the choice of reader by
 * extension.
 */
#include "platform/Image.h"

#include "platform/Files.h"

#include "tests/support/ImageFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::TColour;

namespace {

// Four quadrants of distinct colours show both the row order and the channel order.
TColour Quadrant(int32_t x, int32_t y, int32_t w, int32_t h) {
    // Integer halves: with a width of 6, columns 0 to 2 are left and 3 to 5 are right.
    const bool right = x >= w / 2, bottom = y >= h / 2;
    if (!right && !bottom) return {200, 10, 20}; // top left: red
    if (right && !bottom) return {10, 200, 20};  // top right: green
    if (!right && bottom) return {10, 20, 200};  // bottom left: blue
    return {250, 240, 30};                       // bottom right: yellow
}

TPicture Quadrants(int32_t w, int32_t h) {
    return testsupport::MakePicture(w, h, [=](int32_t x, int32_t y) { return Quadrant(x, y, w, h); });
}

::testing::AssertionResult Near(const uint8_t* c, const TColour& want, int tolerance) {
    // Stops at the first channel that is too far off. The casts in the message print numbers, as a
    // uint8_t would be streamed as a character.
    for (int k = 0; k < 3; ++k)
        if (std::abs(int(c[k]) - int(want[k])) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << int(c[0]) << "," << int(c[1]) << "," << int(c[2]) << ") is not near ("
                   << int(want[0]) << "," << int(want[1]) << "," << int(want[2]) << ")";
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(DecodeBitmap, TrueColourBitmapsComeOutTopRowFirstInRgbOrder) {
    // A width of 6 pixels needs row padding (18 bytes to 20).
    const TPicture source = Quadrants(6, 4);
    // A bitmap may store its rows in either order, and both must give the same picture.
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const std::vector<uint8_t> file = testsupport::Bitmap24(source, topDown);
        const TPicture p = DecodeBitmap(file.data(), file.size());
        ASSERT_EQ(p.Width, 6);
        ASSERT_EQ(p.Height, 4);
        EXPECT_EQ(p.BitsPerPixel, 24);
        EXPECT_EQ(p.Rgb, source.Rgb);
    }
}

TEST(DecodeBitmap, PalettedAndWideBitmapsDecodeAndTellTheirDepth) {
    // The last list holds palette indices, three to a row: 0 1 2, then 2 1 0. Decoding must
    // replace each index by its colour, giving 18 bytes for the six pixels.
    const std::vector<uint8_t> eight =
        testsupport::Bitmap8(3, 2, {{0, 0, 0}, {255, 0, 0}, {1, 2, 3}}, {0, 1, 2, 2, 1, 0});
    const TPicture p = DecodeBitmap(eight.data(), eight.size());
    EXPECT_EQ(p.BitsPerPixel, 8);
    ASSERT_EQ(p.Width, 3);
    EXPECT_EQ(p.Rgb, (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 1, 2, 3, 1, 2, 3, 255, 0, 0, 0, 0, 0}));

    const TPicture source = Quadrants(4, 4);
    const std::vector<uint8_t> wide = testsupport::Bitmap32(source);
    const TPicture q = DecodeBitmap(wide.data(), wide.size());
    EXPECT_EQ(q.BitsPerPixel, 32);
    // The decoded picture keeps three bytes a pixel, so the fourth byte of each stored pixel must
    // be dropped.
    EXPECT_EQ(q.Rgb, source.Rgb);
}

TEST(DecodeBitmap, DamagedBitmapsRaiseTheImageError) {
    const std::vector<uint8_t> good = testsupport::Bitmap24(Quadrants(8, 8));
    // Copies the good file and overwrites bytes from the offset on. The offset plus the count must
    // stay inside the file, as nothing checks it. In the bitmap header the width is at 18, the
    // height at 22 and the depth at 28, low byte first, so {0, 0x10, 0, 0} means 4096 and {0xFF,
    // 0xFF, 0, 0} means 65535.
    auto with = [&](size_t offset, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> f = good;
        for (size_t i = 0; i < bytes.size(); ++i) f[offset + i] = bytes[i];
        return f;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"not a bitmap", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"pixel rows cut short", std::vector<uint8_t>(good.begin(), good.end() - 30)},
        {"zero width", with(18, {0, 0, 0, 0})},
        {"a large size in a small file", with(18, {0, 0x10, 0, 0, 0, 0x10, 0, 0})},
        {"size beyond any picture we hold", with(18, {0xFF, 0xFF, 0, 0})},
        {"unknown depth", with(28, {7, 0})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(DecodeBitmap(c.file.data(), c.file.size()), EImageError);
    }
}

TEST(DecodeJpeg, ColourAndGreyJpegsDecodeToTrueColour) {
    const TPicture source = Quadrants(16, 16);
    const std::vector<uint8_t> file = testsupport::Jpeg(source);
    const TPicture p = DecodeJpeg(file.data(), file.size());
    ASSERT_EQ(p.Width, 16);
    ASSERT_EQ(p.Height, 16);
    EXPECT_EQ(p.BitsPerPixel, 24);
    ASSERT_EQ(p.Rgb.size(), 16u * 16u * 3u);
    // Away from the quadrant borders the lossy colours stay close.
    for (auto [x, y] : {std::pair{2, 2}, {13, 2}, {2, 13}, {13, 13}}) {
        // Near reports only the colours, so the trace adds which point failed. Each point lies
        // five pixels or more from the borders between quadrants.
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_TRUE(Near(p.At(x, y), Quadrant(x, y, 16, 16), 24));
    }

    const std::vector<uint8_t> grey =
        testsupport::Jpeg(testsupport::MakePicture(8, 8,
                                                   [](int32_t x, int32_t) {
                                                       // Only the first channel carries the grey level: 40
                                                       // here must come back as 40, 40, 40.
                                                       return TColour{uint8_t(x < 4 ? 40 : 220), 0, 0};
                                                   }),
                          95, true);
    const TPicture g = DecodeJpeg(grey.data(), grey.size());
    EXPECT_EQ(g.BitsPerPixel, 24);
    ASSERT_EQ(g.Rgb.size(), 8u * 8u * 3u);
    EXPECT_TRUE(Near(g.At(0, 0), {40, 40, 40}, 12));
    EXPECT_TRUE(Near(g.At(7, 7), {220, 220, 220}, 12));
}

// libjpeg's own handler would end the process on these; ours raises instead.
TEST(DecodeJpeg, BrokenStreamsRaiseTheImageErrorAndTheProgramGoesOn) {
    const std::vector<uint8_t> good = testsupport::Jpeg(Quadrants(32, 32));
    // The frame header's height set to 0.
    std::vector<uint8_t> noHeight = good;
    // FF C0 marks a baseline frame header. Two bytes of length and one of precision follow, so the
    // height is at i + 5 and i + 6, and the loop's bound keeps both inside the file. If no marker
    // were found the stream would stay good, and the case below would fail for want of an
    // exception.
    for (size_t i = 0; i + 6 < noHeight.size(); ++i)
        if (noHeight[i] == 0xFF && noHeight[i + 1] == 0xC0) {
            noHeight[i + 5] = noHeight[i + 6] = 0;
            break;
        }
    std::vector<uint8_t> lossless = good;
    // Bytes 0 and 1 are the start-of-image marker and byte 2 is the next marker's FF, so byte 3 is
    // that marker's code.
    lossless[3] = 0xC3; // the first segment claims to be a frame of a kind we cannot decode
    const struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"start of image only", {0xFF, 0xD8}},
        {"not a JPEG", {'B', 'M', 0, 0, 0, 0, 0, 0}},
        {"cut in the middle of the scan", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"no height", noHeight},
        {"unsupported frame", lossless},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(DecodeJpeg(c.file.data(), c.file.size()), EImageError);
    }
    // A good stream still decodes after all those failures.
    EXPECT_EQ(DecodeJpeg(good.data(), good.size()).Width, 32);
}

TEST(DecodeJpeg, AFrameLargerThanAnyPictureWeHoldIsRefusedBeforeDecoding) {
    // 20000 x 20000 would take 1.2 GB: refused from the header alone.
    std::vector<uint8_t> file = testsupport::Jpeg(Quadrants(16, 16));
    bool patched = false;
    for (size_t i = 0; i + 8 < file.size() && !patched; ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            // Sizes are stored high byte first: 0x4E20 is 20000, written to both height and width.
            file[i + 5] = file[i + 7] = 0x4E;
            file[i + 6] = file[i + 8] = 0x20;
            patched = true;
        }
    ASSERT_TRUE(patched) << "no baseline frame header";
    // Caught by hand because the message matters: it shows that the size was refused, and not that
    // the decoder failed later on the missing data.
    try {
        DecodeJpeg(file.data(), file.size());
        FAIL() << "no error";
    } catch (const EImageError& e) {
        EXPECT_NE(std::string(e.what()).find("20000x20000 out of range"), std::string::npos) << e.what();
    }
}

// A frame header's size, patched into a good file: the header is all that is
// read before the size is judged.
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> file, uint16_t width, uint16_t height) {
    // The file comes in by value, so the caller's good copy can be used again. Only the first
    // frame header is patched, high byte first: 4097 is 0x1001, stored as 0x10, 0x01. Without a
    // header the test is marked as failed and the file goes back unchanged.
    for (size_t i = 0; i + 8 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            file[i + 5] = uint8_t(height >> 8), file[i + 6] = uint8_t(height);
            file[i + 7] = uint8_t(width >> 8), file[i + 8] = uint8_t(width);
            return file;
        }
    ADD_FAILURE() << "no baseline frame header";
    return file;
}

// Turns the outcome into one string, the error's text or "decoded", so that a single comparison
// covers both success and the exact failure. Exceptions of other types pass through.
std::string JpegError(const std::vector<uint8_t>& file) {
    try {
        DecodeJpeg(file.data(), file.size());
    } catch (const EImageError& e) {
        return e.what();
    }
    return "decoded";
}

TEST(DecodeJpeg, NothingLargerThanTheLargestTextureIsDecoded) {
    // The texture fuzz seed that once cost 273 MB and most of a second: 157
    // bytes claiming 3336 x 12296 pixels (its first three bytes are the fuzz
    // target's own).
    std::vector<uint8_t> seed;
    // The test stops here if the seed cannot be read, since the erase below needs at least three
    // bytes.
    ASSERT_TRUE(ReadWholeFile(MIRVOLAN_SOURCE_DIR "/fuzz/corpus/texture_fuzz/jpeg_huge_header", seed));
    seed.erase(seed.begin(), seed.begin() + 3);
    EXPECT_EQ(JpegError(seed), "JPEG: JPEG size 3336x12296 out of range");

    const std::vector<uint8_t> good = testsupport::Jpeg(Quadrants(16, 16));
    // One pixel over the limit in one direction at a time, with the other at 16, so width and
    // height are each shown to be checked.
    EXPECT_EQ(JpegError(WithFrameSize(good, 4097, 16)), "JPEG: JPEG size 4097x16 out of range");
    EXPECT_EQ(JpegError(WithFrameSize(good, 16, 4097)), "JPEG: JPEG size 16x4097 out of range");
    // At the limit the size is allowed; the scan then ends long before the
    // picture does, and that ends the decoding.
    EXPECT_EQ(JpegError(WithFrameSize(good, 4096, 4096)),
              "JPEG: Corrupt JPEG data: premature end of data segment");
}

TEST(DecodeJpeg, CorruptDataEndsTheDecodingAtItsFirstSign) {
    const std::vector<uint8_t> good = testsupport::Jpeg(Quadrants(16, 16));
    // The untouched stream must decode, or the errors below would say nothing about the edits.
    ASSERT_EQ(JpegError(good), "decoded");
    // Two stray bytes before the first Huffman table.
    std::vector<uint8_t> stray = good;
    // Starts after the two-byte start-of-image marker and looks for FF C4, which opens a Huffman
    // table.
    for (size_t i = 2; i + 1 < stray.size(); ++i)
        if (stray[i] == 0xFF && stray[i + 1] == 0xC4) {
            stray.insert(stray.begin() + long(i), {0x12, 0x34});
            // The insertion moves the marker two bytes on. Without this break the loop would meet
            // it again and keep inserting without end.
            break;
        }
    EXPECT_EQ(JpegError(stray), "JPEG: Corrupt JPEG data: 2 extraneous bytes before marker 0xc4");
    // The end-of-image marker gone: the picture is whole, yet the stream is cut.
    std::vector<uint8_t> noEnd(good.begin(), good.end() - 2);
    EXPECT_NE(JpegError(noEnd).find("Premature end of JPEG file"), std::string::npos);
}

TEST(ReadPicture, TheExtensionChoosesTheReader) {
    testsupport::TTempFolder folder("image");
    const TPicture source = Quadrants(4, 4);
    testsupport::WriteBytes(folder.Path() / "Wall.Bmp", testsupport::Bitmap24(source));
    testsupport::WriteBytes(folder.Path() / "sky.jpeg", testsupport::Jpeg(Quadrants(8, 8)));
    // Both this file and fake.jpg hold bitmap bytes under another extension, so the results below
    // show that the name decides and not the content.
    testsupport::WriteBytes(folder.Path() / "glow.png", testsupport::Bitmap24(source));
    testsupport::WriteBytes(folder.Path() / "fake.jpg", testsupport::Bitmap24(source));

    // Backslashes and another letter case find the files.
    EXPECT_EQ(ReadPicture(folder.Base() + "WALL.BMP").Rgb, source.Rgb);
    EXPECT_EQ(ReadPicture(folder.Path().string() + "\\SKY.JPEG").Width, 8);
    // An unknown extension gives an empty picture with a depth of 0 and no exception, unlike a
    // missing file or one its reader cannot decode.
    EXPECT_TRUE(ReadPicture(folder.Base() + "glow.png").Empty()) << "no reader for that extension";
    EXPECT_EQ(ReadPicture(folder.Base() + "glow.png").BitsPerPixel, 0);
    EXPECT_THROW(ReadPicture(folder.Base() + "fake.jpg"), EImageError) << "a bitmap named as a JPEG";
    EXPECT_THROW(ReadPicture(folder.Base() + "missing.bmp"), EImageError);
    EXPECT_EQ(ReadBitmap(folder.Base() + "glow.png").Rgb, source.Rgb) << "a bitmap by any name";
}

TEST(FileExtension, LastDotAfterTheLastSeparator) {
    // Both kinds of separator end the search, so the dot in "a.b\\wall" belongs to the folder. The
    // result includes the dot and keeps its letter case, and a trailing dot counts as an
    // extension.
    const struct {
        const char* name;
        const char* extension;
    } cases[] = {
        {"wall.bmp", ".bmp"}, {"a.b\\wall", ""},       {"dir.x/pic.JPEG", ".JPEG"},      {"noext", ""},
        {"trail.", "."},      {"two.tar.jpg", ".jpg"}, {"Textures\\Game\\w.jpg", ".jpg"}};
    for (const auto& c : cases) EXPECT_EQ(FileExtension(c.name), c.extension) << c.name;
}
