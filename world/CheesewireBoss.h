#pragma once
// The cheesewire boss: the boss machine with bolts, and up to four laser
// beams from the datum components "_DATUMlaser1" to "_DATUMlaser4" of its
// model, charged for seconds and fired while it turns on the spot.
#include "world/Bosses.h"

#include <array>

class TACObject;
class TGameSound;
class TGameTexture;

class TCheesewireBoss : public TBasicBoss {
public:
    explicit TCheesewireBoss(TGameState* gameState);

    void Draw() override;
    bool Collides(TBasicOBject* Other) override;
    void Move(float dt) override;
    bool TakeDamage(TBasicOBject* Source, float Amount) override;

    // Looks the four datums up in the bound sprite's model. A model without
    // all four leaves the boss without beams: it fights with bolts alone.
    void FindDatums();
    bool HasBeams() const;
    // Beam Index from the datum point (X, Y, Z) of the model, in the model's frame.
    void DrawBeam(int32_t Index, float X, float Y, float Z);
    // One glow quad of half size Size at the current origin.
    void DrawGlow(const TVector4& Colour, float Size);

    TGameTexture* BeamTexture = nullptr; // "cheesewire"; none when the texture list lacks it
    TGameTexture* GlowTexture = nullptr; // "gaussianbomb"
    float BeamAngle = 0;                 // degrees; pulses the beam cores
    float BeamTimer = 0;                 // the charge: the beams fire once it passes 1
    float RotationRate = 45;             // degrees per second, +-45
    std::array<TACObject*, 4> Datums{};  // in the model, not owned
    std::array<float, 4> BeamTimes{};    // seconds left of each beam; 0 off
    TGameSound* LaserSound = nullptr;
    int32_t BeamCount = 0; // beams fired at once

private:
    void FireBeams();
};
