#pragma once
// The settings file: sections of key=value lines, names compared without regard
// to case; writing one key keeps every other section and key as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TIniFile {
public:
    // Reads the file when it exists; a missing file is an empty settings file.
    explicit TIniFile(std::string path);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& Path() const { return path_; }
    bool SectionExists(const std::string& section) const;
    // The section names in the order the file gives them.
    std::vector<std::string> SectionNames() const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // A value that is not a whole number gives the default.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    void EraseSection(const std::string& section);
    // Writes the file; false when it cannot be written.
    bool UpdateFile();

private:
    struct Impl;
    std::string path_;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
