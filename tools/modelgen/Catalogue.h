#pragma once
// Every model the game's sprite file names, by name, and the builders that
// make them. Models are built the way they face in the world (nose toward +z,
// up +y) unless the code that draws them expects another frame (see ToNoseX).
#include "modelgen/Model.h"

#include <functional>
#include <string>
#include <vector>

namespace mg {

struct Entry {
    std::string Name;
    std::function<Model()> Build;
};
using Catalogue = std::vector<Entry>;

void AddCraft(Catalogue& c);    // the ship, its wing pods, the crew men
void AddAliens(Catalogue& c);   // wave aliens
void AddBosses(Catalogue& c);   // the four bosses
void AddWeapons(Catalogue& c);  // bombs, missiles and payloads
void AddPowerups(Catalogue& c); // power-up icons
void AddScenery(Catalogue& c);  // landscape pieces
Catalogue AllModels();

// The ship and the missiles are drawn by code that takes the model's nose to
// lie along -x with its top along +z, turned into the world by the sprite's
// default rotation (90, -90, 0). This map takes a model built facing the
// world (nose +z, top +y) into that frame.
inline Xform ToNoseX() {
    Xform x;
    x.M = {{{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    return x;
}

// Colours shared by several models.
inline constexpr V3 White{0.92, 0.93, 0.95};
inline constexpr V3 Black{0.06, 0.06, 0.07};
inline constexpr V3 Gunmetal{0.32, 0.34, 0.38};
inline constexpr V3 Steel{0.62, 0.64, 0.68};
inline constexpr V3 Amber{1.0, 0.62, 0.1};
inline constexpr V3 Flame{1.0, 0.45, 0.05};
inline constexpr V3 Red{0.9, 0.12, 0.1};
inline constexpr V3 Green{0.15, 0.85, 0.25};
inline constexpr V3 Cyan{0.3, 0.9, 1.0};
inline constexpr V3 Blue{0.2, 0.4, 0.95};
inline constexpr V3 Yellow{1.0, 0.88, 0.15};

// Mirror image in x (left from right).
inline Mesh MirrorX(const Mesh& m) {
    return m.Moved(Scale({-1, 1, 1}));
}
inline Mesh BothSides(const Mesh& m) {
    Mesh r = m;
    return r.Append(MirrorX(m));
}
// A small eight-sided gem for lamps and studs: a few polygons where a sphere would need dozens.
inline Mesh Gem(V3 p, double r) {
    return Sphere(r, 4, 2).Apply(Translate(p));
}
// n copies turned about the y axis.
Mesh Around(const Mesh& m, int n, double phase = 0);
// n copies turned about the z axis.
Mesh AroundZ(const Mesh& m, int n, double phase = 0);

} // namespace mg
