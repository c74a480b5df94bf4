#pragma once
// Small picture files made in the tests themselves: bitmaps written byte by
// byte, JPEG files through libjpeg's encoder.
#include "platform/Image.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

using TColour = std::array<uint8_t, 3>;

// A picture of the given size whose pixels come from colourAt(x, y), y from the top.
platform::TPicture MakePicture(int32_t width, int32_t height,
                               const std::function<TColour(int32_t, int32_t)>& colourAt);

// A 24-bit uncompressed bitmap file of the picture, bottom-up as most writers
// store it, or top-down (negative height) when asked.
std::vector<uint8_t> Bitmap24(const platform::TPicture& picture, bool topDown = false);
// An 8-bit paletted bitmap: palette entries and one index per pixel, rows from the top.
std::vector<uint8_t> Bitmap8(int32_t width, int32_t height, const std::vector<TColour>& palette,
                             const std::vector<uint8_t>& indices);
// A 32-bit uncompressed bitmap (B, G, R, X per pixel), bottom-up.
std::vector<uint8_t> Bitmap32(const platform::TPicture& picture);

// A baseline JPEG file of the picture (or its grey levels, from the red byte).
std::vector<uint8_t> Jpeg(const platform::TPicture& picture, int quality = 95, bool grey = false);

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A fresh folder below the system's temporary folder, removed with the object.
class TTempFolder {
public:
    explicit TTempFolder(const std::string& tag);
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // The folder as the game names folders: its path with a trailing separator.
    std::string Base() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

} // namespace testsupport
