#pragma once
// The texture pictures: each a colour picture and, where the game blends it,
// an alpha plane written as a grey mask picture beside it.
#include "common/Glyphs.h"
#include "common/Picture.h"

#include <optional>

namespace texpic {

struct TTexture {
    tools::Picture Colour;
    std::optional<tools::Plane> Alpha;
};

// Lettering with FreeType: the title logo and the game-over picture.
TTexture MakeLogo(tools::TFace& face);
TTexture MakeGameOver(tools::TFace& face);

// Additive glow sprites and the boss's beam.
TTexture MakeGaussianBomb();
TTexture MakeParticle();
TTexture MakeHalo();
TTexture MakeCheesewire();

// Tileable surfaces for the models.
TTexture MakeHullPlate();
TTexture MakeMetalPanel();
TTexture MakeGlowPanel();
TTexture MakeAlienSkin();

} // namespace texpic
