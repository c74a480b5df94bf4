#pragma once
// The texture cache: every picture of Textures/Game/ loaded into one OpenGL
// texture object, once, and handed out by upper-case name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // opaque, 1 alpha from the mask, 2 alpha from Threshold.
    TGameTexture* LoadTexture(const std::string& Name, const std::string& FileName, const std::string& MaskFileName,
                              uint8_t Mode, int32_t Threshold);
    TGameTexture* FindTexture(const std::string& Name) const;

    std::string BaseFolder;
    std::vector<std::unique_ptr<TGameTexture>> Textures;
    // 0 none (also an unusable picture), 1 no OpenGL texture object, 2 no such file.
    uint8_t LastError = 0;
};
