/*
 * Turns picture files into OpenGL textures and keeps them in a list, so that a second request for
 * a name costs only a search. A load looks in the list first, then reads the picture and any mask,
 * merges them into RGBA pixels, uploads these and appends the entry. Failures it detects itself
 * come back as a null pointer with the reason in LastErrorText. The list owns the entries, and
 * callers hold plain pointers into it.
 */
#include "assets/TextureManager.h"

#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Text.h"

#include <GL/gl.h>
#include <cstring>

TTextureManager::TTextureManager(std::string baseFolder) : BaseFolder(std::move(baseFolder)) {}

// The texture objects belong to the rendering context and go with it.
TTextureManager::~TTextureManager() = default;

uint32_t PackRGBA(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Going through bytes keeps R first in memory on any byte order, as the GL_RGBA upload of
    // unsigned bytes reads it. On a little-endian machine 1, 2, 3, 4 gives 0x04030201.
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t pixel;
    std::memcpy(&pixel, bytes, sizeof pixel);
    return pixel;
}

std::vector<uint32_t> ComposeTexturePixels(const platform::TPicture& picture, const platform::TPicture& mask,
                                           uint8_t Mode, int32_t Threshold) {
    if (picture.Empty()) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height));
    const bool hasMask = !mask.Empty();
    size_t i = 0;
    for (int32_t y = 0; y < picture.Height; ++y) {
        for (int32_t x = 0; x < picture.Width; ++x, ++i) {
            const uint8_t* c = picture.At(x, y);
            uint8_t alpha = 255;
            if (Mode == 1) {
                if (hasMask && x < mask.Width && y < mask.Height) alpha = mask.At(x, y)[2];
            } else if (Mode == 2) {
                // The comparison is strict: with Threshold 10, (0, 0, 11) is opaque and (10, 10,
                // 10) is clear.
                alpha = (c[0] > Threshold || c[1] > Threshold || c[2] > Threshold) ? 255 : 0;
            }
            pixels[i] = PackRGBA(c[0], c[1], c[2], alpha);
        }
    }
    return pixels;
}

TGameTexture* TTextureManager::LoadTexture(const std::string& Name, const std::string& FileName,
                                           const std::string& MaskFileName, uint8_t Mode, int32_t Threshold) {
    LastError = 0;
    LastErrorText.clear();
    // A hit goes by Name alone: the file, mask, mode and threshold of this call are then ignored.
    if (TGameTexture* cached = FindTexture(Name)) return cached;

    const std::string folder = BaseFolder + "Textures\\Game\\";
    if (!platform::FileExists(folder + FileName)) {
        LastError = 2;
        LastErrorText = platform::ShownPath(folder + FileName) + ": no such file";
        return nullptr;
    }
    platform::TPicture picture = platform::ReadPicture(folder + FileName);
    platform::TPicture mask;
    // A mask file beside the picture decides the alpha, whatever mode was asked for.
    if (!MaskFileName.empty() && platform::FileExists(folder + MaskFileName)) {
        mask = platform::ReadPicture(folder + MaskFileName);
        Mode = 1;
    }
    // LastError stays 0 here, so callers must test the returned pointer. Checking before
    // glGenTextures means a rejected picture leaves no texture object behind.
    if (picture.BitsPerPixel != 24 || picture.Empty()) {
        LastErrorText = platform::ShownPath(folder + FileName) +
                        (picture.BitsPerPixel == 0 ? ": not a BMP or JPEG picture"
                                                   : ": a " + std::to_string(picture.BitsPerPixel) +
                                                         "-bit picture; textures are 24-bit");
        return nullptr;
    }

    auto texture = std::make_unique<TGameTexture>();
    texture->Name = platform::UpperCase(Name);
    texture->Width = picture.Width;
    texture->Height = picture.Height;
    GLuint handle = 0;
    glGenTextures(1, &handle);
    if (handle == 0) {
        LastError = 1;
        LastErrorText = "no OpenGL texture object";
        return nullptr;
    }
    texture->GLTexture = handle;
    texture->Pixels = ComposeTexturePixels(picture, mask, Mode, Threshold);

    glBindTexture(GL_TEXTURE_2D, texture->GLTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Only level 0 is uploaded, and OpenGL's default minifying filter needs mipmaps, so without
    // this line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->Width, texture->Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->Pixels.data());

    Textures.push_back(std::move(texture));
    // The vector may move its unique_ptrs as it grows, but not the textures, so pointers given out
    // earlier stay valid.
    return Textures.back().get();
}

TGameTexture* TTextureManager::FindTexture(const std::string& Name) const {
    const std::string upper = platform::UpperCase(Name);
    for (const auto& t : Textures)
        if (t->Name == upper) return t.get();
    return nullptr;
}
