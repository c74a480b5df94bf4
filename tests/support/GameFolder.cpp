#include "tests/support/GameFolder.h"

#include "world/typedefs.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace testsupport {

namespace {
std::atomic<int> counter{0};
}

GameFolder::GameFolder(const std::string& spriteText) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("mirvolan_game_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    path_ = folder.string() + "/";
    Write("Meshes/sprites.txt", spriteText);
}

GameFolder::~GameFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void GameFolder::Write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void GameFolder::CopyFromBuild(const std::string& relative) const {
    std::filesystem::path to = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(std::filesystem::path(MIRVOLAN_BINARY_DIR) / relative, to,
                               std::filesystem::copy_options::overwrite_existing);
}

// The ship, and a sprite for each power-up (the game form makes their display
// objects at start-up; a missing one would be a warning and a key wait).
// "firstappearance 0" keeps the table's first levels.
std::string GameFolder::DefaultSprites() {
    std::string text = "sprite raven3 {\n  defaultshields 100;\n}\n";
    for (const TPowerUpDataRecord& row : TPowerUpData)
        text += std::string("sprite ") + row.SpriteName + " { firstappearance 0; }\n";
    return text;
}

} // namespace testsupport
