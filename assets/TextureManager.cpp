#include "assets/TextureManager.h"

#include "platform/Text.h"

// Loading arrives with the texture loader; until then the cache stays empty.

TTextureManager::TTextureManager(std::string baseFolder) : BaseFolder(std::move(baseFolder)) {}
TTextureManager::~TTextureManager() = default;

TGameTexture* TTextureManager::LoadTexture(const std::string& Name, const std::string& FileName,
                                           const std::string& MaskFileName, uint8_t Mode, int32_t Threshold) {
    LastError = 0;
    if (TGameTexture* t = FindTexture(Name)) return t;
    LastError = 2;
    return nullptr;
}

TGameTexture* TTextureManager::FindTexture(const std::string& Name) const {
    std::string upper = platform::UpperCase(Name);
    for (const auto& t : Textures)
        if (t->Name == upper) return t.get();
    return nullptr;
}
