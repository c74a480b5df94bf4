/*
 * Turns paths with either slash and any letter case into real Linux paths, and works out where the
 * program, its settings and its state files live. Reading, testing and listing go through
 * ResolvePath first, so a path that matches nothing fails before any file is opened.
 * SettingsFilePath picks its place by testing whether the program's folder is writable, and falls
 * back on the environment if it is not.
 */
#include "platform/Files.h"

#include "platform/Text.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

// Empty parts are dropped, so doubled and trailing separators vanish: "A//B/" gives A and B.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

} // namespace

std::optional<std::string> ResolvePath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    bool absolute = path[0] == '/' || path[0] == '\\';
    fs::path current = absolute ? fs::path("/") : fs::path(".");
    std::string result = absolute ? "/" : "";
    for (const std::string& part : Split(path)) {
        // Dot parts are kept as written, without checking them against the disk.
        if (part == "." || part == "..") {
            current /= part;
            result += part + "/";
            continue;
        }
        fs::path exact = current / part;
        if (fs::exists(exact, ec)) {
            current = exact;
            result += part + "/";
            continue;
        }
        std::optional<std::string> found;
        // If current is a plain file or cannot be read, ec is set, the loop does not run and the
        // path counts as not found.
        for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            // Several entries may differ only in case. Taking the smallest name makes the choice
            // independent of directory order: for "map.txt", MAP.TXT beats Map.txt because 'A'
            // sorts before 'a'.
            if (SameText(name, part) && (!found || name < *found)) found = name;
        }
        if (!found) return std::nullopt;
        current /= *found;
        result += *found + "/";
    }
    // Drops the '/' added after the last part but leaves the root path "/" whole.
    if (!result.empty() && result.size() > 1) result.pop_back();
    return result;
}

std::string ShownPath(const std::string& path) {
    // A relative name would be looked up in whatever folder we were started from.
    const bool absolute = !path.empty() && (path[0] == '/' || path[0] == '\\');
    if (absolute)
        if (auto real = ResolvePath(path)) return *real;
    std::string shown = path;
    for (char& c : shown)
        if (c == '\\') c = '/';
    return shown;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data) {
    auto real = ResolvePath(path);
    if (!real) return false;
    std::error_code ec;
    // Opening a folder as a stream can succeed on Linux, so folders are turned away here.
    if (!fs::is_regular_file(*real, ec)) return false;
    std::ifstream in(*real, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    data.resize(static_cast<size_t>(size));
    // An empty file succeeds with empty data. If the read falls short, data keeps its new size
    // although the result is false.
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) return false;
    return true;
}

bool FileExists(const std::string& path) {
    auto real = ResolvePath(path);
    std::error_code ec;
    return real && fs::is_regular_file(*real, ec);
}

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> names;
    auto real = ResolvePath(folder);
    if (!real) return names;
    std::error_code ec;
    for (fs::directory_iterator it(*real, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ProgramPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read this is a bare name without a folder, and ProgramFolder then
    // gives "./".
    return ec ? std::string("mirvolan") : self.string();
}

std::string ProgramFolder() {
    fs::path self(ProgramPath());
    std::string folder = self.has_parent_path() ? self.parent_path().string() : std::string(".");
    // A program directly under the root has the parent "/", which must not get a second slash.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string StateFolder() {
    std::string base;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/state";
    } else {
        base = "/tmp";
    }
    std::string folder = base + "/mirvolan/";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

// access() tests the rights of the real user, and also fails for a folder that does not exist.
bool FolderWritable(const std::string& folder) { return access(folder.c_str(), W_OK) == 0; }

std::string SettingsFilePath() {
    // A program at /opt/play gets /opt/play.ini here; otherwise play.ini goes into the
    // configuration folder.
    if (FolderWritable(ProgramFolder())) return ProgramPath() + ".ini";
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.config";
    } else {
        base = "/tmp";
    }
    std::string folder = base + "/mirvolan/";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder + fs::path(ProgramPath()).filename().string() + ".ini";
}

} // namespace platform
