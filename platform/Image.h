#pragma once
// Pictures from image files: Windows bitmaps and JPEG files decoded into plain
// RGB pixels. Game code sees only this; the decoding libraries stay in here.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A decoded picture. Rgb holds Width x Height pixels of three bytes R, G, B,
// rows from the top, pixels from the left. BitsPerPixel is the depth the file
// stored its pixels in (24 for a true-colour bitmap, 8 for a paletted one, 24
// for every JPEG, which decodes into true colour); 0 means no picture.
struct TPicture {
    int32_t Width = 0, Height = 0;
    int32_t BitsPerPixel = 0;
    std::vector<uint8_t> Rgb;

    // No pixels to read: no size, or fewer bytes than the size needs.
    bool Empty() const {
        return Width <= 0 || Height <= 0 ||
               Rgb.size() < static_cast<size_t>(Width) * static_cast<size_t>(Height) * 3;
    }
    // The colour at (x, y); the caller keeps x and y inside the picture.
    const uint8_t* At(int32_t x, int32_t y) const {
        return Rgb.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 3;
    }
};

// Raised when a file that exists cannot be decoded as the picture it claims to
// be (a damaged bitmap, a broken JPEG stream, a picture too large to hold).
class EImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest picture we agree to decode: the largest texture the game
// uploads, 4096 pixels on a side. A header asking for more raises EImageError
// before anything that large is allocated.
constexpr int32_t MaxPictureEdge = 4096;
constexpr int64_t MaxPicturePixels = int64_t(MaxPictureEdge) * MaxPictureEdge;

// A Windows bitmap of any depth the reader knows (1, 4, 8, 16, 24, 32 bits,
// uncompressed or run-length coded).
TPicture DecodeBitmap(const uint8_t* data, size_t size);
// A baseline or progressive JPEG stream, decoded into 24-bit RGB. A stream
// with corrupt data or cut short is refused at the first sign of it, rather
// than padded out into a picture of grey.
TPicture DecodeJpeg(const uint8_t* data, size_t size);

// Reads a picture file found through ResolvePath, by the upper-cased extension
// of its name: ".BMP" as a bitmap, ".JPG" and ".JPEG" as JPEG. Any other
// extension gives an empty picture and reads nothing. A file that cannot be
// read or decoded raises EImageError.
TPicture ReadPicture(const std::string& path);
// Reads a file found through ResolvePath as a bitmap whatever its name says.
TPicture ReadBitmap(const std::string& path);

// The extension of a file name, from its last '.' after the last '\' or '/',
// dot included; empty when there is none.
std::string FileExtension(const std::string& fileName);

} // namespace platform
