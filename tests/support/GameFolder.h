#pragma once
// A throw-away game folder for tests that start the whole game form: the data
// it needs to load (a sprite file with the ship), in a temporary folder.
#include <string>

namespace testsupport {

class GameFolder {
public:
    // Writes Meshes/sprites.txt with the given text (a model-less ship by default).
    explicit GameFolder(const std::string& spriteText = DefaultSprites());
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // The folder, ending in '/'.
    const std::string& Path() const { return path_; }
    // Writes a file below the folder, making its folders.
    void Write(const std::string& relative, const std::string& text) const;
    // Copies a file of the build's data folder (beside the game binary) to the same place here.
    void CopyFromBuild(const std::string& relative) const;
    static std::string DefaultSprites();

private:
    std::string path_;
};

} // namespace testsupport
