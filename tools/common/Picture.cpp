/*
 * Turns floating-point planes into bytes and bitmap files, and filters planes by blurring or
 * growing what is in them. A picture is first rounded to RGB triples, then the byte version of the
 * writer builds the whole file in memory, makes the folders and writes it in one go. The filters
 * return new planes and leave their input alone.
 */
#include "common/Picture.h"

#include "common/Bytes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tools {

// Clamping comes first because converting an out-of-range float to a byte is undefined. Halves
// round up: 0.5 gives 127.5 and so 128.
uint8_t ToByte(float v) {
    float s = std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f);
    return uint8_t(s);
}

Picture GreyPicture(const Plane& p) {
    Picture pic(p.Width, p.Height);
    pic.R = p;
    pic.G = p;
    pic.B = p;
    return pic;
}

bool MakeParentFolders(const std::string& path) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (parent.empty()) return true;
    std::filesystem::create_directories(parent, ec);
    // The answer comes from looking at the folder, since create_directories also returns false
    // when the folder already existed.
    return std::filesystem::is_directory(parent, ec);
}

bool WriteBmp24(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return false;
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, and (15 + 3) &
    // ~3 gives 16.
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * uint32_t(height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    // File header, then the 40-byte info header: no palette, no compression.
    out.push_back('B');
    out.push_back('M');
    // The pixels start after 54 bytes, 14 of file header and 40 of info header.
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height)); // positive: the last row of the picture comes first
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 2835); // 72 dpi, fixed so every build writes the same bytes
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = &rgb[size_t(y) * size_t(width) * 3];
        for (int x = 0; x < width; ++x) {
            // Bitmaps store blue first, so each triple is turned round.
            out.push_back(row[x * 3 + 2]);
            out.push_back(row[x * 3 + 1]);
            out.push_back(row[x * 3 + 0]);
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    if (!MakeParentFolders(path)) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closing flushes the last bytes and can fail too, so it counts towards the result; it runs
    // even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

bool WriteBmp24(const std::string& path, const Picture& pic) {
    std::vector<uint8_t> rgb(size_t(pic.Width) * size_t(pic.Height) * 3);
    for (int y = 0; y < pic.Height; ++y)
        for (int x = 0; x < pic.Width; ++x) {
            size_t i = (size_t(y) * size_t(pic.Width) + size_t(x)) * 3;
            rgb[i + 0] = ToByte(pic.R.At(x, y));
            rgb[i + 1] = ToByte(pic.G.At(x, y));
            rgb[i + 2] = ToByte(pic.B.At(x, y));
        }
    return WriteBmp24(path, pic.Width, pic.Height, rgb);
}

Plane Blur(const Plane& p, float sigma) {
    if (sigma <= 0.0f) return p;
    // Sigma 1.5 gives ceil(4.5) = 5, so 11 weights.
    const int radius = int(std::ceil(sigma * 3.0f));
    std::vector<float> kernel(size_t(radius) * 2 + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[size_t(i + radius)] = std::exp(-float(i * i) / (2.0f * sigma * sigma));
        sum += kernel[size_t(i + radius)];
    }
    // Weights that sum to 1 keep the brightness of flat areas; near the border it drops, because
    // outside pixels read 0.
    for (float& k : kernel) k /= sum;
    Plane across(p.Width, p.Height), out(p.Width, p.Height);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) {
            float acc = 0;
            for (int i = -radius; i <= radius; ++i) acc += kernel[size_t(i + radius)] * p.Get(x + i, y);
            across.At(x, y) = acc;
        }
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) {
            float acc = 0;
            for (int i = -radius; i <= radius; ++i) acc += kernel[size_t(i + radius)] * across.Get(x, y + i);
            out.At(x, y) = acc;
        }
    return out;
}

Plane Dilate(const Plane& p, float radius) {
    // With radius 2, a pixel 1 away counts fully, one 2 away by 0.5, and one 2.24 away by about
    // 0.26.
    const int r = int(std::ceil(radius));
    Plane out(p.Width, p.Height);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    float d = std::sqrt(float(dx * dx + dy * dy));
                    if (d > radius + 0.5f) continue;
                    // The rim of the disc counts in part, which keeps the outline smooth.
                    float w = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    best = std::max(best, w * p.Get(x + dx, y + dy));
                }
            out.At(x, y) = best;
        }
    return out;
}

} // namespace tools
