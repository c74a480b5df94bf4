#pragma once
// The texture cache: every picture of Textures/Game/ loaded into one OpenGL
// texture object, once, and handed out by upper-case name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
struct TPicture;
}

class TGameTexture {
public:
    std::string Name; // upper case
    uint32_t GLTexture = 0;
    int32_t Width = 0, Height = 0;
    // Width x Height pixels, rows from the top; bytes R, G, B, A in memory order.
    std::vector<uint32_t> Pixels;
};

class TTextureManager {
public:
    explicit TTextureManager(std::string baseFolder);
    ~TTextureManager();

    // The texture of that name, loaded when not cached yet; nothing on failure,
    // LastError telling why. File names are relative to Textures/Game/; Mode 0
    // opaque, 1 alpha from the mask, 2 alpha from Threshold. A picture or mask
    // file that exists but cannot be decoded raises platform::EImageError,
    // whose text names the file.
    // Needs a current OpenGL context.
    TGameTexture* LoadTexture(const std::string& Name, const std::string& FileName,
                              const std::string& MaskFileName, uint8_t Mode, int32_t Threshold);
    TGameTexture* FindTexture(const std::string& Name) const;

    std::string BaseFolder;
    std::vector<std::unique_ptr<TGameTexture>> Textures;
    // 0 none (also an unusable picture), 1 no OpenGL texture object, 2 no such file.
    uint8_t LastError = 0;
    // Why the last LoadTexture gave nothing, in words; empty after a success.
    std::string LastErrorText;
};

// One pixel in the texture's memory order: bytes R, G, B, A.
uint32_t PackRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// The texture's pixels from a decoded picture, alpha by Mode: 0 opaque; 1 the
// blue value of the mask pixel at the same place; 2 opaque where R, G or B is
// above Threshold, else clear. Any other mode is opaque. Where the mask has no
// pixel (no mask, or a smaller one) the texture stays opaque: a mask that does
// not cover its picture never reads outside itself.
std::vector<uint32_t> ComposeTexturePixels(const platform::TPicture& picture, const platform::TPicture& mask,
                                           uint8_t Mode, int32_t Threshold);
