// Picture bytes through both decoders and every alpha mode, with and without a
// mask. Input: one byte of threshold, two bytes (little-endian) giving the
// length of the picture, the picture's bytes, then the mask's bytes.
#include "assets/TextureManager.h"
#include "platform/Image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

std::vector<platform::TPicture> DecodeEither(const uint8_t* data, size_t size) {
    std::vector<platform::TPicture> pictures;
    try {
        pictures.push_back(platform::DecodeBitmap(data, size));
    } catch (const platform::EImageError&) {
    }
    try {
        pictures.push_back(platform::DecodeJpeg(data, size));
    } catch (const platform::EImageError&) {
    }
    return pictures;
}

void Check(const platform::TPicture& p) {
    if (p.Width <= 0 || p.Height <= 0 || p.Rgb.size() != size_t(p.Width) * size_t(p.Height) * 3)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int32_t threshold = data[0];
    size_t pictureSize = size_t(data[1]) | (size_t(data[2]) << 8);
    data += 3;
    size -= 3;
    if (pictureSize > size) pictureSize = size;

    const std::vector<platform::TPicture> pictures = DecodeEither(data, pictureSize);
    if (pictures.empty()) return 0;
    std::vector<platform::TPicture> masks = DecodeEither(data + pictureSize, size - pictureSize);
    masks.push_back(platform::TPicture()); // no mask
    masks.push_back(pictures.front());     // the picture as its own mask
    for (const platform::TPicture& picture : pictures) {
        Check(picture);
        for (const platform::TPicture& mask : masks)
            for (uint8_t mode : {0, 1, 2}) {
                const std::vector<uint32_t> px = ComposeTexturePixels(picture, mask, mode, threshold);
                if (px.size() != size_t(picture.Width) * size_t(picture.Height)) __builtin_trap();
            }
    }
    return 0;
}
