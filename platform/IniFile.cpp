#include "platform/IniFile.h"

#include "platform/Files.h"
#include "platform/Text.h"

#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace platform {

struct TIniFile::Impl {
    CSimpleIniA ini{false, false, false};
};

TIniFile::TIniFile(std::string path) : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    if (auto real = ResolvePath(path_)) {
        path_ = *real;
        impl_->ini.LoadFile(path_.c_str());
    }
}

TIniFile::~TIniFile() = default;

bool TIniFile::SectionExists(const std::string& section) const {
    return impl_->ini.GetSection(section.c_str()) != nullptr;
}

std::vector<std::string> TIniFile::SectionNames() const {
    CSimpleIniA::TNamesDepend sections;
    impl_->ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> names;
    for (const auto& e : sections) names.emplace_back(e.pItem);
    return names;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return v ? std::string(v) : def;
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
    const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    int32_t value = def;
    if (!v || !TryStrToInt(v, value)) return def;
    return value;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    impl_->ini.SetValue(section.c_str(), key.c_str(), value.c_str());
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::EraseSection(const std::string& section) { impl_->ini.Delete(section.c_str(), nullptr); }

bool TIniFile::UpdateFile() { return impl_->ini.SaveFile(path_.c_str(), false) >= 0; }

} // namespace platform
