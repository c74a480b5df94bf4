// Bombs, missiles and the payload weapons. The missiles and payloads fly
// nose first along their heading and are built in the ship's frame (ToNoseX);
// the aliens' bombs fall toward the player and are built facing -z.
#include "modelgen/Catalogue.h"

namespace mg {

namespace {

// A body of revolution along +z: radius profile as (radius, z).
Mesh BodyZ(const std::vector<V2>& prof, int seg = 12) {
    return Lathe(prof, {seg}).Apply(RotX(90));
}

// Tail fins round the z axis: n fins from z0 (root front) to z1 (tail).
Mesh TailFins(int n, double r, double span, double z0, double z1, double t, double phase = 45) {
    Mesh fin = Slab({{r * 0.9, z0}, {r + span, z1 + (z0 - z1) * 0.35}, {r + span, z1}, {r * 0.9, z1}}, t);
    return AroundZ(fin, n, phase);
}

// The aliens' bomb: a glowing egg with fins that falls toward the player.
// Thousands of them can be in the air at once, each drawn twice (the second
// time as its glow shell), and each a dozen pixels across: a few dozen
// triangles a part are all a bomb can afford and all it shows.
Model Bomb1() {
    Model m;
    m.Name = "bomb1";
    Material body = Glass("body", {1.0, 0.45, 0.1}, 0.35);
    Material fin = Smooth("fin", {0.35, 0.08, 0.05});
    Material band = Glow("band", Yellow);
    m["body"].Add(body, Ellipsoid({0, 0, -0.1}, {0.42, 0.42, 0.62}, 6, 4));
    m["fins"].Add(fin, TailFins(3, 0.25, 0.35, 0.2, 0.95, 0.05, 90));
    m["band"].Add(band, Torus(0.36, 0.05, 6, 3).Apply(RotX(90)).Apply(Translate({0, 0, 0.25})));
    return m;
}

// The raider's bomb: a pulsing spore, as cheap as the bomb.
Model Spore() {
    Model m;
    m.Name = "spore";
    Material skin = Textured("skin", {1.0, 0.7, 1.0}, "alienskin.bmp", 3);
    Material spike = Smooth("spike", {0.95, 0.9, 0.6});
    Material glow = Glow("glow", {0.8, 1.0, 0.2});
    m["body"].Add(skin, Sphere(0.6, 7, 4));
    m["body"].Add(spike, SpikeBall(6, 0.5, 1.0, 0.1, 3));
    m["glow"].Add(glow, Torus(0.62, 0.06, 8, 3));
    return m;
}

struct MissileLook {
    std::string Name;
    V3 Body, Nose, Fin;
    bool Canards;
};

// A missile along +z (nose at +z); the tail flame flickers.
Model Missile(const MissileLook& look) {
    Model m;
    m.Name = look.Name;
    Material body = Smooth("body", look.Body);
    Material nose = Smooth("nose", look.Nose);
    Material fin = Smooth("fin", look.Fin);
    Material flame = Glass("flame", Flame, 0.3);
    Material nozzle = Smooth("nozzle", {0.15, 0.15, 0.17});
    m["body"].Add(body, BodyZ({{0, -0.82}, {0.09, -0.82}, {0.1, -0.7}, {0.1, 0.45}}, 10));
    m["body"].Add(nose, BodyZ({{0.1, 0.45}, {0.085, 0.65}, {0.05, 0.8}, {0, 0.86}}, 10));
    m["body"].Add(nozzle, BodyZ({{0, -0.86}, {0.07, -0.86}, {0.085, -0.8}, {0, -0.8}}, 10));
    m["fins"].Add(fin, TailFins(4, 0.1, 0.12, -0.4, -0.8, 0.025));
    if (look.Canards) m["fins"].Add(fin, TailFins(4, 0.08, 0.06, 0.4, 0.26, 0.02));
    m["flame"].Add(flame, BodyZ({{0, -1.0}, {0.07, -0.86}, {0, -0.86}}, 8));
    return m.Apply(ToNoseX());
}

// The nuke: a fat yellow bomb with black bands, a turning tail ring and a
// warning lamp.
Model Nuke() {
    Model m;
    m.Name = "Nuke";
    Material yellow = Smooth("yellow", Yellow);
    Material black = Smooth("black", Black);
    Material ring = Smooth("ring", Steel);
    Material lamp = Glow("lamp", Red);
    std::vector<V2> prof = {{0, -0.62},  {0.2, -0.62}, {0.28, -0.45}, {0.3, -0.2},
                            {0.3, 0.25}, {0.26, 0.5},  {0.16, 0.68},  {0, 0.74}};
    // Banded: alternate colours along the body.
    for (size_t i = 0; i + 1 < prof.size(); ++i)
        m["body"].Add(i == 2 || i == 4 ? black : yellow, BodyZ({prof[i], prof[i + 1]}, 14));
    m["tail"].Add(ring, Torus(0.36, 0.04, 20, 5).Apply(RotX(90)).Apply(Translate({0, 0, -0.85})));
    m["tail"].Add(black, TailFins(4, 0.18, 0.2, -0.35, -0.9, 0.04));
    m["lamp"].Add(lamp, Sphere(0.06, 8, 4).Apply(Translate({0, 0.3, 0.1})));
    return m.Apply(ToNoseX());
}

Model AerialBomb(bool hiEx) {
    Model m;
    m.Name = hiEx ? "HiExAerialBomb" : "AerialBomb";
    V3 colour = hiEx ? V3{0.8, 0.12, 0.08} : V3{0.3, 0.42, 0.22};
    Material body = Smooth("body", colour);
    Material band = Smooth("band", hiEx ? Yellow : V3{0.85, 0.85, 0.8});
    Material fin = Smooth("fin", {0.2, 0.2, 0.22});
    Material lamp = Glow("lamp", hiEx ? Yellow : Green);
    double r = hiEx ? 0.26 : 0.22;
    m["body"].Add(body,
                  BodyZ({{0, -0.7}, {r * 0.7, -0.7}, {r, -0.45}, {r, 0.3}, {r * 0.75, 0.6}, {0, 0.8}}, 12));
    m["body"].Add(band, BodyZ({{r * 1.02, -0.1}, {r * 1.02, 0.05}}, 12));
    if (hiEx) m["body"].Add(band, BodyZ({{r * 1.02, 0.15}, {r * 1.02, 0.25}}, 12));
    m["fins"].Add(fin, TailFins(4, r * 0.7, hiEx ? 0.3 : 0.22, -0.3, -0.95, 0.04));
    m["fins"].Add(
        fin,
        Torus(r * 0.7 + (hiEx ? 0.3 : 0.22), 0.025, 16, 4).Apply(RotX(90)).Apply(Translate({0, 0, -0.9})));
    m["lamp"].Add(lamp, Sphere(0.05, 8, 4).Apply(Translate({0, r, 0.45})));
    return m.Apply(ToNoseX());
}

// The area mine: a spiked ball that waits on the screen for a hit.
Model AreaMine() {
    Model m;
    m.Name = "AreaMine";
    Material shell = Smooth("shell", {0.35, 0.36, 0.4});
    Material band = Textured("band", {0.9, 0.95, 1.0}, "glowpanel.bmp", 6);
    Material spike = Smooth("spike", {0.75, 0.7, 0.55});
    Material lamp = Glow("lamp", Red);
    m["body"].Add(band, Cylinder(0.52, -0.06, 0.06, 20, false));
    m["body"].Add(shell, Sphere(0.5, 16, 8));
    Mesh spikes;
    for (int i = 0; i < 8; ++i) {
        double a = Rad(45.0 * i);
        V3 d{std::cos(a), 0, std::sin(a)};
        spikes.Append(Spike(d * 0.45, d * 1.0, 0.07, 6));
    }
    for (double y : {-1.0, 1.0})
        for (int i = 0; i < 4; ++i) {
            double a = Rad(90.0 * i + 45);
            V3 d = Unit(V3{std::cos(a), y * 1.2, std::sin(a)});
            spikes.Append(Spike(d * 0.45, d * 0.85, 0.06, 6));
        }
    m["spikes"].Add(spike, spikes);
    m["lamp"].Add(lamp, Sphere(0.1, 8, 4).Apply(Translate({0, 0.5, 0})));
    return m;
}

} // namespace

void AddWeapons(Catalogue& c) {
    c.push_back({"bomb1", Bomb1});
    c.push_back({"spore", Spore});
    c.push_back({"big_missile", [] {
                     return Missile({"big_missile", {0.75, 0.12, 0.1}, Black, {0.2, 0.2, 0.22}, false});
                 }});
    c.push_back({"homingmissile", [] {
                     return Missile({"homingmissile", White, {0.2, 0.45, 1.0}, {0.2, 0.45, 1.0}, true});
                 }});
    c.push_back({"badhomingmissile", [] {
                     return Missile({"badhomingmissile", {1.0, 0.55, 0.1}, Red, Black, true});
                 }});
    c.push_back({"Nuke", Nuke});
    c.push_back({"AerialBomb", [] { return AerialBomb(false); }});
    c.push_back({"HiExAerialBomb", [] { return AerialBomb(true); }});
    c.push_back({"AreaMine", AreaMine});
}

} // namespace mg
