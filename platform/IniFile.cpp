/*
 * Keeps a settings file in memory through SimpleIni and writes it back on request. The constructor
 * settles the path and loads what is there; reads and edits then touch only the copy in impl_, so
 * an edit reaches the disk only when UpdateFile succeeds. Reads ask for a null default first,
 * which lets them tell an absent key from one that is present but blank.
 */
#include "platform/IniFile.h"

#include "platform/Files.h"
#include "platform/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace platform {

struct TIniFile::Impl {
    CSimpleIniA ini{false, false, false};
};

// When nothing resolves, path_ stays as given, so a later UpdateFile creates the file there.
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
    // SimpleIni hands sections back in its own key order; sorting by load order restores that of
    // the file.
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

// A null key makes SimpleIni drop the whole section with its keys.
void TIniFile::EraseSection(const std::string& section) { impl_->ini.Delete(section.c_str(), nullptr); }

// The new text goes to a temporary file beside the old one, which is replaced
// only once the whole text is on disk: a failed or interrupted write leaves the
// file that was there.
bool TIniFile::UpdateFile() {
    std::string text;
    if (impl_->ini.Save(text, false) < 0) return false;
    // Sharing the directory keeps the rename within one filesystem, where it replaces the old file
    // in one step; the process id keeps two running programs off each other's temporary file.
    std::string temp = path_ + ".tmp" + std::to_string(getpid());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // A write may take only part: if 60 of 100 bytes go, the next pass offers the remaining
        // 40.
        done += static_cast<size_t>(n);
    }
    bool ok = done == text.size() && fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), path_.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

} // namespace platform
