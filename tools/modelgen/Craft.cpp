// The player's ship, its wing pods and the little crew men that a destroyed
// alien throws out.
#include "modelgen/Catalogue.h"

#include <algorithm>

namespace mg {

namespace {

// A part along +z from z0 to z1 (the cylinders are built along y).
Xform AlongZ() {
    return RotX(90);
}

Mesh Barrel(double x, double y, double z0, double z1, double r) {
    Mesh b = Cylinder(r, z0, z1, 8).Apply(AlongZ());
    b.Append(Cylinder(r * 1.5, z1 - 0.04, z1, 8).Apply(AlongZ()));
    return b.Apply(Translate({x, y, 0}));
}

// Four fan blades and a hub facing +z.
Mesh Fan(double r) {
    Mesh f = Cylinder(r * 0.3, -0.01, 0.01, 8).Apply(AlongZ());
    Mesh blade = Box({-r * 0.12, r * 0.2, -0.008}, {r * 0.12, r, 0.008}).Apply(RotY(20));
    f.Append(AroundZ(blade, 5));
    return f;
}

Model Raven3() {
    Model m;
    m.Name = "raven3";
    Material paint = Smooth("paint", {0.86, 0.88, 0.92});
    Material trim = Smooth("trim", {0.16, 0.32, 0.8});
    Material plate = Textured("plate", {0.9, 0.92, 1.0}, "hullplate.bmp", 3);
    Material nacelle = Textured("nacelle", {0.85, 0.87, 0.9}, "metalpanel.bmp", 2);
    Material intake = Textured("intake", {0.7, 0.9, 1.0}, "glowpanel.bmp", 6);
    Material dark = Flat("dark", {0.1, 0.11, 0.14});
    Material gun = Smooth("gun", Gunmetal);
    Material glass = Glass("canopy", {0.3, 0.75, 0.95}, 0.3);
    Material burn = Glass("burner", {1.0, 0.55, 0.12}, 0.25);

    // Wings first: the first textured polygon switches blending on for the
    // glass and the flames drawn after it.
    Mesh wing = Slab({{0.14, 0.22}, {0.86, -0.42}, {0.88, -0.6}, {0.14, -0.62}}, 0.04)
                    .Apply(Translate({0, -0.03, 0}));
    m["wings"].Add(plate, BothSides(wing));
    Mesh stripe = Slab({{0.48, -0.12}, {0.8, -0.4}, {0.82, -0.5}, {0.48, -0.3}}, 0.006)
                      .Apply(Translate({0, -0.006, 0}));
    m["wings"].Add(trim, BothSides(stripe));
    // Wingtip cannon pods and the wing guns of the dual and quad cannons.
    Mesh tip = Barrel(0.88, -0.03, -0.62, -0.22, 0.035);
    tip.Append(Barrel(0.4, -0.06, -0.15, 0.2, 0.02));
    tip.Append(Barrel(0.65, -0.06, -0.36, -0.04, 0.018));
    m["wings"].Add(gun, BothSides(tip));

    m["hull"].Add(paint, Loft({{-0.92, 0, 0.0, 0.1, 0.06, 2.5},
                               {-0.8, 0, 0.0, 0.16, 0.09, 2.5},
                               {-0.45, 0, 0.01, 0.19, 0.11, 2.5},
                               {0.0, 0, 0.01, 0.18, 0.11, 2.3},
                               {0.35, 0, 0.0, 0.14, 0.09, 2.2},
                               {0.65, 0, -0.01, 0.09, 0.065, 2},
                               {0.87, 0, -0.02, 0.04, 0.035, 2},
                               {1.0, 0, -0.025, 0, 0, 2}},
                              16));
    // Dorsal spine and a ventral strake in the trim colour.
    m["hull"].Add(trim, Loft({{-0.85, 0, 0.08, 0.0, 0.0},
                              {-0.7, 0, 0.1, 0.03, 0.03},
                              {0.15, 0, 0.11, 0.035, 0.035},
                              {0.28, 0, 0.1, 0.0, 0.0}},
                             8));
    m["hull"].Add(trim, Slab({{0, -0.45}, {0.12, -0.75}, {0.12, -0.85}, {0, -0.82}}, 0.02)
                            .Apply(RotZ(-90))
                            .Apply(Translate({0, -0.06, 0})));

    // Engine nacelles with intakes at the front.
    for (double side : {-1.0, 1.0}) {
        double x = 0.26 * side;
        Mesh n = Loft({{-0.93, x, -0.01, 0.075, 0.075},
                       {-0.7, x, -0.01, 0.095, 0.095},
                       {0.0, x, -0.01, 0.09, 0.09},
                       {0.12, x, -0.01, 0.075, 0.075}},
                      12);
        m["nacelles"].Add(nacelle, n);
        m["nacelles"].Add(intake,
                          Cylinder(0.068, 0.1, 0.125, 12).Apply(AlongZ()).Apply(Translate({x, -0.01, 0})));
        m["nacelles"].Add(dark,
                          Cylinder(0.06, -0.935, -0.9, 12).Apply(AlongZ()).Apply(Translate({x, -0.01, 0})));
        m[side < 0 ? "fanL" : "fanR"].Add(gun, Fan(0.065).Apply(Translate({x, -0.01, 0.135})));
    }

    // Twin tail fins, canted outward; each turns a little as a rudder.
    Mesh fin = Slab({{0.0, -0.5}, {0.34, -0.76}, {0.36, -0.88}, {0.0, -0.9}}, 0.025).Apply(RotZ(90));
    Mesh finR = fin.Moved(Translate({0.27, 0.06, 0}) * RotZ(-8));
    m["finL"].Add(paint, MirrorX(finR));
    m["finR"].Add(paint, finR);
    Mesh finTip = Slab({{0.24, -0.69}, {0.34, -0.76}, {0.36, -0.88}, {0.24, -0.89}}, 0.03).Apply(RotZ(90));
    Mesh tipR = finTip.Moved(Translate({0.27, 0.06, 0}) * RotZ(-8));
    m["finL"].Add(trim, MirrorX(tipR));
    m["finR"].Add(trim, tipR);

    // Canards near the nose pitch together.
    Mesh canard =
        Slab({{0.1, 0.64}, {0.28, 0.5}, {0.29, 0.45}, {0.1, 0.48}}, 0.02).Apply(Translate({0, 0.0, 0}));
    m["canards"].Add(trim, BothSides(canard));

    // Exhaust flames, stretched and shrunk along the flight by the script.
    for (double side : {-1.0, 1.0})
        m["burners"].Add(
            burn, Cone(0.062, 0, 0.17, 10).Apply(RotX(-90)).Apply(Translate({0.26 * side, -0.01, -0.93})));

    // Navigation lights: red on the right (toward +x), green on the left.
    m["lampR"].Add(Glow("lampred", Red), Sphere(0.035, 8, 4).Apply(Translate({0.9, -0.03, -0.6})));
    m["lampL"].Add(Glow("lampgreen", Green), Sphere(0.035, 8, 4).Apply(Translate({-0.9, -0.03, -0.6})));

    m["canopy"].Add(glass, Ellipsoid({0, 0.085, 0.38}, {0.075, 0.07, 0.21}, 12, 6));
    m["canopy"].Add(dark, Loft({{0.17, 0, 0.06, 0.08, 0.03}, {0.2, 0, 0.06, 0.085, 0.035}}, 12));

    return m.Apply(ToNoseX());
}

// Wing pods: level 0 one barrel, level 1 two, level 2 three and a second rotor.
Model Pod(int level) {
    Model m;
    m.Name = "pod" + std::to_string(level + 1);
    const V3 shell[3] = {{0.75, 0.9, 0.95}, {0.3, 0.75, 0.7}, {0.6, 0.45, 0.9}};
    Material body = Smooth("shell", shell[level]);
    Material band = Textured("band", {1, 0.95, 0.8}, "metalpanel.bmp", 3);
    Material gun = Smooth("gun", Gunmetal);
    Material gold = Smooth("gold", {0.95, 0.75, 0.25});
    Material lamp = Glow("lamp", level == 2 ? V3{1.0, 0.4, 1.0} : V3{0.3, 1.0, 0.5});

    double w = 0.34 + 0.04 * level;
    m["body"].Add(band, Cylinder(w * 1.03, -0.12, 0.12, 12).Apply(RotX(90)));
    m["body"].Add(body, Loft({{-0.85, 0, 0, 0, 0},
                              {-0.7, 0, 0, w * 0.55, w * 0.55},
                              {-0.3, 0, 0, w * 0.95, w * 0.95},
                              {0.2, 0, 0, w, w},
                              {0.65, 0, 0, w * 0.7, w * 0.7},
                              {0.9, 0, 0, 0, 0}},
                             14));
    // Stabiliser fins at the tail.
    Mesh fin = Slab({{0, -0.35}, {0.5, -0.78}, {0.52, -0.9}, {0, -0.75}}, 0.03);
    if (level == 0)
        m["body"].Add(gold, AroundZ(fin.Moved(RotZ(90)), 3, 0));
    else
        m["body"].Add(gold, AroundZ(fin, 4, 45));
    // Barrels on top.
    std::vector<double> xs = level == 0   ? std::vector<double>{0}
                             : level == 1 ? std::vector<double>{-0.16, 0.16}
                                          : std::vector<double>{-0.22, 0, 0.22};
    for (double x : xs) m["barrels"].Add(gun, Barrel(x, w * 0.75, -0.1, 1.0, 0.05));
    // The rotor ring round the waist spins.
    Mesh ring = Torus(w + 0.12, 0.04, 20, 6).Apply(RotX(90));
    Mesh vane = Box({-0.03, w - 0.02, -0.06}, {0.03, w + 0.14, 0.06});
    ring.Append(AroundZ(vane, 4, 45));
    m["rotor"].Add(gold, ring.Moved(Translate({0, 0, 0.05})));
    if (level == 2)
        m["rotor"].Add(gold, Torus(w * 0.8, 0.03, 16, 6).Apply(RotX(90)).Apply(Translate({0, 0, -0.5})));
    m["lamp"].Add(lamp, Sphere(0.09, 8, 4).Apply(Translate({0, w * 0.8, -0.45})));
    return m;
}

// A limb from p to q with a knob at the end; its component turns about p.
void Limb(Component& c, const Material& mat, const Material& end, V3 p, V3 mid, V3 q, double r) {
    Mesh limb = Pipe({p, mid, q}, r, 6);
    Mesh knob = Sphere(r * 1.35, 6, 3).Apply(Translate(q));
    c.Add(mat, limb);
    c.Add(end, knob);
    c.Add(mat, PivotAt(limb.Append(knob), p));
}

Model AlienMan(int kind) {
    Model m;
    m.Name = kind == 1 ? "alienman1" : "alienman2";
    if (kind == 1) {
        // A crewman in a flight suit and helmet.
        Material suit = Smooth("suit", {1.0, 0.5, 0.1});
        Material helmet = Smooth("helmet", White);
        Material visor = Glass("visor", {0.1, 0.2, 0.35}, 0.1);
        Material boot = Flat("boot", {0.15, 0.15, 0.17});
        m["body"].Add(suit, Box({-0.24, -0.1, -0.14}, {0.24, 0.55, 0.14}));
        m["body"].Add(boot, Box({-0.16, 0.0, 0.14}, {0.16, 0.45, 0.24})); // backpack
        m["body"].Add(helmet, Sphere(0.22, 10, 5).Apply(Translate({0, 0.78, 0})));
        m["body"].Add(visor, Ellipsoid({0, 0.8, -0.12}, {0.16, 0.1, 0.12}, 8, 3));
        Limb(m["armL"], suit, helmet, {-0.3, 0.48, 0}, {-0.42, 0.2, -0.05}, {-0.44, -0.08, -0.08}, 0.075);
        Limb(m["armR"], suit, helmet, {0.3, 0.48, 0}, {0.42, 0.2, -0.05}, {0.44, -0.08, -0.08}, 0.075);
        Limb(m["legL"], suit, boot, {-0.13, -0.08, 0}, {-0.15, -0.5, -0.04}, {-0.16, -0.92, 0}, 0.095);
        Limb(m["legR"], suit, boot, {0.13, -0.08, 0}, {0.15, -0.5, -0.04}, {0.16, -0.92, 0}, 0.095);
    } else {
        // A green alien: big head, black eyes, antennae and long thin arms.
        Material skin = Smooth("skin", {0.35, 0.8, 0.3});
        Material eye = Smooth("eye", {0.02, 0.02, 0.04});
        Material tip = Glow("tip", {1.0, 0.3, 0.8});
        m["body"].Add(skin, Ellipsoid({0, 0.2, 0}, {0.16, 0.32, 0.12}, 8, 4));
        m["body"].Add(skin, Ellipsoid({0, 0.68, 0}, {0.3, 0.3, 0.27}, 10, 5));
        m["body"].Add(eye, Ellipsoid({-0.12, 0.7, -0.22}, {0.09, 0.06, 0.05}, 6, 3));
        m["body"].Add(eye, Ellipsoid({0.12, 0.7, -0.22}, {0.09, 0.06, 0.05}, 6, 3));
        for (double s : {-1.0, 1.0}) {
            m["body"].Add(skin,
                          Pipe({{0.1 * s, 0.92, 0}, {0.18 * s, 1.05, 0.02}, {0.26 * s, 1.12, 0}}, 0.02, 5));
            m["body"].Add(tip, Gem({0.26 * s, 1.12, 0}, 0.045));
        }
        Limb(m["armL"], skin, skin, {-0.14, 0.38, 0}, {-0.36, 0.2, -0.05}, {-0.42, -0.2, 0}, 0.045);
        Limb(m["armR"], skin, skin, {0.14, 0.38, 0}, {0.36, 0.2, -0.05}, {0.42, -0.2, 0}, 0.045);
        Limb(m["legL"], skin, skin, {-0.08, -0.06, 0}, {-0.14, -0.45, -0.05}, {-0.15, -0.85, 0}, 0.055);
        Limb(m["legR"], skin, skin, {0.08, -0.06, 0}, {0.14, -0.45, -0.05}, {0.15, -0.85, 0}, 0.055);
    }
    return m;
}

} // namespace

Mesh Around(const Mesh& m, int n, double phase) {
    Mesh r;
    for (int i = 0; i < n; ++i) r.Append(m.Moved(RotY(phase + 360.0 * i / n)));
    return r;
}

Mesh AroundZ(const Mesh& m, int n, double phase) {
    Mesh r;
    for (int i = 0; i < n; ++i) r.Append(m.Moved(RotZ(phase + 360.0 * i / n)));
    return r;
}

void AddCraft(Catalogue& c) {
    c.push_back({"raven3", Raven3});
    for (int level = 0; level < 3; ++level)
        c.push_back({"pod" + std::to_string(level + 1), [level] { return Pod(level); }});
    c.push_back({"alienman1", [] { return AlienMan(1); }});
    c.push_back({"alienman2", [] { return AlienMan(2); }});
}

} // namespace mg
