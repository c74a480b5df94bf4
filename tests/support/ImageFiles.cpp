/*
 * Encodes small pictures in memory as bitmap or JPEG files and gives tests temporary folders to
 * put them in. A picture holds R, G, B bytes with rows from the top; each bitmap writer emits the
 * shared headers, then reorders rows and channels into the file's layout. The JPEG path hands rows
 * to libjpeg as they are. The encoders return bytes and touch no disk; WriteBytes does the saving.
 */
#include "tests/support/ImageFiles.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <jpeglib.h>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {
namespace {

// Low byte first, whatever the host's byte order: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// File header and BITMAPINFOHEADER for an uncompressed bitmap.
std::vector<uint8_t> BitmapHeaders(int32_t width, int32_t height, int32_t bits, uint32_t paletteEntries,
                                   uint32_t pixelBytes) {
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes per
    // palette entry: 54 with no palette, 1078 with 256 entries.
    const uint32_t offset = 14 + 40 + paletteEntries * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + pixelBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A negative height keeps its two's complement bits through the cast, which is how the format
    // marks rows stored from the top.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0); // BI_RGB
    Put32(out, pixelBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, paletteEntries);
    Put32(out, 0);
    return out;
}

// Bitmap rows are padded to a multiple of four bytes. At 24 bits a width of 5 gives (120 + 31) /
// 32 = 4 words, so 16 bytes: 15 of pixels and 1 of padding.
uint32_t RowBytes(int32_t width, int32_t bits) {
    return static_cast<uint32_t>((width * bits + 31) / 32 * 4);
}

} // namespace

platform::TPicture MakePicture(int32_t width, int32_t height,
                               const std::function<TColour(int32_t, int32_t)>& colourAt) {
    platform::TPicture p;
    p.Width = width;
    p.Height = height;
    p.BitsPerPixel = 24;
    p.Rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            TColour c = colourAt(x, y);
            p.Rgb.insert(p.Rgb.end(), c.begin(), c.end());
        }
    return p;
}

std::vector<uint8_t> Bitmap24(const platform::TPicture& picture, bool topDown) {
    const uint32_t row = RowBytes(picture.Width, 24);
    std::vector<uint8_t> out =
        BitmapHeaders(picture.Width, topDown ? -picture.Height : picture.Height, 24, 0, row * picture.Height);
    for (int32_t i = 0; i < picture.Height; ++i) {
        // File row i maps to picture row y: with height 4 and bottom-up order, i = 0 takes row 3.
        const int32_t y = topDown ? i : picture.Height - 1 - i;
        for (int32_t x = 0; x < picture.Width; ++x) {
            const uint8_t* c = picture.At(x, y);
            // Bitmaps store blue first, so the R, G, B bytes go out reversed.
            out.push_back(c[2]);
            out.push_back(c[1]);
            out.push_back(c[0]);
        }
        // Fills the row up to the size the headers promised; without it, later rows would be read
        // shifted.
        for (uint32_t pad = static_cast<uint32_t>(picture.Width) * 3; pad < row; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> Bitmap8(int32_t width, int32_t height, const std::vector<TColour>& palette,
                             const std::vector<uint8_t>& indices) {
    const uint32_t row = RowBytes(width, 8);
    std::vector<uint8_t> out = BitmapHeaders(width, height, 8, static_cast<uint32_t>(palette.size()),
                                             row * static_cast<uint32_t>(height));
    for (const TColour& c : palette) {
        out.push_back(c[2]);
        out.push_back(c[1]);
        out.push_back(c[0]);
        // Palette entries take four bytes each, the last one reserved as zero.
        out.push_back(0);
    }
    for (int32_t i = 0; i < height; ++i) {
        const int32_t y = height - 1 - i;
        // The index list is not checked, so it must hold at least width * height entries.
        for (int32_t x = 0; x < width; ++x) out.push_back(indices[static_cast<size_t>(y) * width + x]);
        for (uint32_t pad = static_cast<uint32_t>(width); pad < row; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<uint8_t> Bitmap32(const platform::TPicture& picture) {
    // Four bytes per pixel always fill whole words, so the rows below need no padding.
    const uint32_t row = RowBytes(picture.Width, 32);
    std::vector<uint8_t> out = BitmapHeaders(picture.Width, picture.Height, 32, 0, row * picture.Height);
    for (int32_t i = 0; i < picture.Height; ++i) {
        const int32_t y = picture.Height - 1 - i;
        for (int32_t x = 0; x < picture.Width; ++x) {
            const uint8_t* c = picture.At(x, y);
            out.push_back(c[2]);
            out.push_back(c[1]);
            out.push_back(c[0]);
            out.push_back(255);
        }
    }
    return out;
}

std::vector<uint8_t> Jpeg(const platform::TPicture& picture, int quality, bool grey) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard handler ends the process on a fatal error, so no error return is checked below.
    info.err = jpeg_std_error(&errors); // the pictures made here are always valid
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one itself and leaves it to the caller to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.Width);
    info.image_height = static_cast<JDIMENSION>(picture.Height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that must be set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Sized for three channels; a grey picture uses only the first third.
    std::vector<uint8_t> row(static_cast<size_t>(picture.Width) * 3);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        const int32_t y = static_cast<int32_t>(info.next_scanline);
        for (int32_t x = 0; x < picture.Width; ++x) {
            const uint8_t* c = picture.At(x, y);
            if (grey) {
                row[static_cast<size_t>(x)] = c[0];
            } else {
                for (int k = 0; k < 3; ++k) row[static_cast<size_t>(x) * 3 + k] = c[k];
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress, so the copy waits until here.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this check covers it as well as a
    // failed write.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

TTempFolder::TTempFolder(const std::string& tag) {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, and the counter separates
    // folders with the same tag within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("mirvolan_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    // Process ids are reused, so a folder left by an earlier run could bear this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TTempFolder::~TTempFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error, which would end
    // the program if it left a destructor.
    std::filesystem::remove_all(path_, ec);
}

} // namespace testsupport
