#include "sprites/SpriteScripter.h"

// The script interpreter arrives with the script compiler; until then no
// thread runs and instances keep the pose they were made with.
void TSpriteInstance::SetBehaviour(int32_t index) {}
void TSpriteInstance::Update(float dt) {}
