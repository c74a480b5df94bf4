#pragma once
// Sprites for worlds with aliens: a box model per sprite, one sprite of each
// AI class the level generator spawns, and the sprites the alien classes and
// their weapons bind by name. Built in code: no files are read.
#include <memory>
#include <string>

class TMesh;
class TSpriteDatabase;
class TSpritePrototype;

namespace testsupport {

// A box model of the given half-size about the origin, named Name.
std::unique_ptr<TMesh> BoxModel(const std::string& Name, float HalfSize);

// Adds a prototype with a box model (no model when HalfSize is 0).
TSpritePrototype* AddBoxSprite(TSpriteDatabase& Database, const std::string& Name, float HalfSize,
                               uint8_t AIClass = 0, float Shields = 10, float FirstAppearance = 1);

// The ship, one sprite of every wave and boss class (first appearing where the
// class may first come), the two alien men, the bomb and the missile.
void AddAlienSprites(TSpriteDatabase& Database);

} // namespace testsupport
