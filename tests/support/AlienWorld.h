#pragma once
// A world with the alien sprites, a ship at the origin flying at 50, the play
// camera above it, sound files named after themselves and a mixer that
// records what it plays.
#include "tests/support/RecordingMixer.h"
#include "tests/support/WorldFixture.h"
#include "world/typedefs.h"

#include <string>
#include <vector>

namespace testsupport {

class AlienWorld : public WorldFixture {
protected:
    void SetUp() override;

    // Puts the camera where play puts it over the ship's anchor and computes the view.
    void PlaceCamera();
    // How many objects of the class a list holds.
    template <class T> int Count(const TObjectList& list) const {
        int n = 0;
        for (const auto& o : list) n += dynamic_cast<const T*>(o.get()) != nullptr;
        return n;
    }
    template <class T> T* First(const TObjectList& list) const {
        for (const auto& o : list)
            if (auto* t = dynamic_cast<T*>(o.get())) return t;
        return nullptr;
    }
    int Plays(const std::string& name) const;

    TShip* Ship = nullptr;
    RecordingMixer* Mixer = nullptr;
    TGameLevelConfiguration Config;
};

} // namespace testsupport
