// A font picture's bytes through the bitmap reader, the grid and the pixels.
#include "assets/FontManager.h"
#include "platform/Image.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::TPicture picture;
    try {
        picture = platform::DecodeBitmap(data, size);
    } catch (const platform::EImageError&) {
        return 0;
    }
    TFontLoader font;
    if (font.ReadGrid(picture) == FontLoaded) {
        // Every character's coordinates are finite for a picture that loaded.
        for (int c = 0; c < 256; ++c) {
            const uint8_t ch = static_cast<uint8_t>(c);
            if (!std::isfinite(font.CharU0(ch)) || !std::isfinite(font.CharU1(ch)) ||
                !std::isfinite(font.CharV0(ch)) || !std::isfinite(font.CharV1(ch)))
                __builtin_trap();
        }
    }
    if (FontPixels(picture).size() != size_t(picture.Width) * size_t(picture.Height)) __builtin_trap();
    return 0;
}
