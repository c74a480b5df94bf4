#pragma once
// File names as the game builds them (backslash paths, upper-case names) found
// on a case-sensitive Linux file system.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// The input-output error: a file that exists but cannot be read. Loaders that
// let it through leave it to their callers.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Finds the file or folder that a path names, splitting on '\' and '/' and
// matching each component without regard to ASCII case. An exact match wins
// over a case-blind one. Returns the real path, or nothing when no entry fits.
std::optional<std::string> ResolvePath(const std::string& path);

// A path as messages show it: the real path when an absolute path names a
// file or folder that exists, otherwise the path with every '\\' turned into
// the '/' Linux uses.
std::string ShownPath(const std::string& path);

// Reads a whole file found through ResolvePath; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data);
bool FileExists(const std::string& path);

// The plain files of a folder (resolved like any path), names only, sorted.
std::vector<std::string> ListFiles(const std::string& folder);

// The folder that holds the running program, ending in '/'.
std::string ProgramFolder();
// The running program's own path.
std::string ProgramPath();

// The folder for files the game writes when the settings file's folder is
// not writable: $XDG_STATE_HOME/mirvolan/ (or ~/.local/state/mirvolan/), made on demand.
std::string StateFolder();
bool FolderWritable(const std::string& folder);

// The settings file: the program's own path with ".ini" beside the binary, or
// $XDG_CONFIG_HOME/mirvolan/ (or ~/.config/mirvolan/) when the program's folder
// is not writable.
std::string SettingsFilePath();

} // namespace platform
