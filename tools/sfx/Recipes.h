#pragma once
// One recipe per sound of the game, by the name the game looks it up under.
#include "sfx/Synth.h"

#include <vector>

namespace sfx {

struct TRecipe {
    const char* Name;
    TSound (*Make)();
};

const std::vector<TRecipe>& Recipes();

} // namespace sfx
