// The four bosses that end the levels. They face the player, toward -z.
#include "modelgen/Catalogue.h"

namespace mg {

namespace {

// A cylinder along z from z0 to z1 at (x, y).
Mesh Tube(double x, double y, double z0, double z1, double r, int seg = 10, bool caps = true) {
    // RotX turns +y to +z, so z0 and z1 go in as the cylinder's two ends. The move must come last:
    // turning after it would carry the y offset into z.
    return Cylinder(r, z0, z1, seg, caps).Apply(RotX(90)).Apply(Translate({x, y, 0}));
}

// A gun turret at p: a round base and twin barrels toward -z.
void Turret(Component& c, const Material& base, const Material& gun, V3 p, double size) {
    // All measures scale with size and are taken from the turret's own origin. With size 0.13 the
    // barrels lie at x -0.0455 and 0.0455 and run from z -0.338 to -0.052.
    Mesh t = Lathe({{0, 0}, {size, 0}, {size * 0.9, size * 0.45}, {size * 0.5, size * 0.7}, {0, size * 0.72}},
                   {14});
    Mesh b;
    for (double s : {-1.0, 1.0})
        b.Append(Tube(s * size * 0.35, size * 0.4, -size * 2.6, -size * 0.4, size * 0.12, 8));
    t.Apply(Translate(p));
    b.Apply(Translate(p));
    // This copy is taken after both parts have moved to p, so PivotAt gets the whole turret in its
    // final place.
    Mesh all = t;
    all.Append(b);
    c.Add(base, t);
    c.Add(gun, b);
    // The barrels reach 2.6 sizes forward while the base reaches one size back, so the turret's
    // middle is not at p. Passing p makes the base's centre the pivot.
    c.Add(gun, PivotAt(all, p));
}

// The first gun boss: a broad gunship with two turrets and a radar mast.
Model GunBoss() {
    Model m;
    m.Name = "gunboss";
    Material hull = Textured("hull", {0.75, 0.78, 0.85}, "hullplate.bmp", 4);
    Material trim = Smooth("trim", {1.0, 0.5, 0.08});
    Material dark = Smooth("dark", {0.16, 0.17, 0.2});
    Material gun = Smooth("gun", Gunmetal);
    Material glow = Textured("glow", {1.0, 0.7, 0.4}, "glowpanel.bmp", 5);
    Material glass = Glass("bridge", {0.3, 0.8, 1.0}, 0.2);
    Material lamp = Glow("lamp", Amber);

    // A station gives z, the centre's x and y, then half width and half height. The end stations
    // are not zero, so bow and stern are blunt.
    m["hull"].Add(hull, Loft({{-0.88, 0, 0, 0.08, 0.04, 3},
                              {-0.6, 0, 0.02, 0.42, 0.11, 3.5},
                              {-0.1, 0, 0.03, 0.58, 0.15, 3.5},
                              {0.4, 0, 0.03, 0.52, 0.14, 3.5},
                              {0.7, 0, 0.02, 0.34, 0.1, 3}},
                             20));
    // Side sponsons ending in claws.
    for (double s : {-1.0, 1.0}) {
        m["hull"].Add(hull, Loft({{-0.55, 0.76 * s, 0, 0.13, 0.09, 3},
                                  {0.0, 0.78 * s, 0, 0.17, 0.11, 3},
                                  {0.5, 0.74 * s, 0, 0.13, 0.09, 3}},
                                 12));
        // The box ties hull and sponson together: near z 0 the hull ends at about x 0.56 and the
        // sponson begins at 0.61, and the box spans 0.5 to 0.62. For s = -1 its x corners come in
        // falling order.
        m["hull"].Add(dark, Box({0.5 * s, -0.04, -0.3}, {0.62 * s, 0.04, 0.25}));
        // Both claws start behind the sponson's front face at z -0.55, so their bases are buried
        // in it.
        m["hull"].Add(trim, Spike({0.7 * s, 0, -0.5}, {0.62 * s, -0.02, -0.98}, 0.07, 6));
        m["hull"].Add(trim, Spike({0.86 * s, 0, -0.45}, {0.98 * s, -0.02, -0.85}, 0.06, 6));
        m["hull"].Add(glow, Tube(0.76 * s, 0, 0.5, 0.56, 0.08, 10));
    }
    m["hull"].Add(trim, Box({-0.5, 0.15, -0.62}, {0.5, 0.19, -0.5}));
    m["hull"].Add(dark, Box({-0.3, 0.1, 0.5}, {0.3, 0.16, 0.66}));
    // The nozzles start at z 0.68, just inside the stern at 0.7, and share the last station's
    // centre height of 0.02.
    for (double x : {-0.25, 0.0, 0.25}) m["hull"].Add(glow, Tube(x, 0.02, 0.68, 0.74, 0.08, 10));

    // The turrets stand at y 0.11, the top of the sponsons at their thickest. Each has its own
    // component so that it can turn alone.
    Turret(m["turretL"], gun, dark, {-0.76, 0.11, -0.05}, 0.13);
    Turret(m["turretR"], gun, dark, {0.76, 0.11, -0.05}, 0.13);

    m["bridge"].Add(Smooth("tower", Steel),
                    Lathe({{0, 0.16}, {0.24, 0.16}, {0.2, 0.28}, {0.1, 0.34}, {0, 0.35}}, {16})
                        .Apply(Translate({0, 0, 0.12})));
    m["bridge"].Add(glass, Box({-0.16, 0.22, -0.06}, {0.16, 0.27, 0.02}));
    Mesh dish = Lathe({{0, 0.0}, {0.12, 0.05}, {0.11, 0.06}, {0, 0.015}}, {12}).Apply(RotX(70));
    // The mast is added after the tilt, so it stays upright. Once lifted by 0.44 it spans y 0.35
    // to 0.44, starting at the top of the tower.
    dish.Append(Cylinder(0.015, -0.09, 0.0, 6));
    // Apply changes the dish itself, so the pivot call after this line sees it already in place.
    // Swapping the two lines would hand PivotAt a dish still at the origin.
    m["radar"].Add(gun, dish.Apply(Translate({0, 0.44, 0.14})));
    m["radar"].Add(gun, PivotAt(dish, {0, 0.4, 0.14}));
    for (double s : {-1.0, 1.0})
        for (double z : {-0.45, 0.05, 0.45}) m["lights"].Add(lamp, Gem({0.56 * s, 0.14, z}, 0.03));
    return m;
}

// The second gun boss: a dreadnought with missile tubes and a turning dish.
Model Warlord() {
    Model m;
    m.Name = "warlord";
    Material hull = Textured("hull", {0.85, 0.35, 0.3}, "hullplate.bmp", 4);
    Material black = Smooth("black", {0.1, 0.08, 0.08});
    Material hazard = Smooth("hazard", Yellow);
    Material gun = Smooth("gun", Gunmetal);
    Material flame = Glass("flame", Flame, 0.3);
    Material lamp = Glow("lamp", Red);

    m["hull"].Add(hull, Loft({{-1.0, 0, 0, 0, 0, 4},
                              {-0.65, 0, 0.02, 0.28, 0.11, 4},
                              {0.0, 0, 0.04, 0.5, 0.17, 4},
                              {0.5, 0, 0.03, 0.55, 0.15, 4},
                              {0.8, 0, 0.02, 0.42, 0.12, 4}},
                             20));
    Mesh wing = Slab({{0.4, -0.35}, {1.0, 0.3}, {1.0, 0.55}, {0.4, 0.6}}, 0.07);
    m["hull"].Add(hull, BothSides(wing));
    // The hazard strip follows the wing's outer end and is 0.08 thick against 0.07, so its faces
    // lie outside the wing's. Change the two outlines together.
    m["hull"].Add(hazard, BothSides(Slab({{0.9, 0.2}, {1.0, 0.3}, {1.0, 0.55}, {0.9, 0.56}}, 0.08)));
    // A raised spine with ribs, and prongs at the bow.
    m["hull"].Add(gun, Loft({{-0.8, 0, 0.13, 0, 0},
                             {-0.6, 0, 0.15, 0.06, 0.05, 3},
                             {0.2, 0, 0.2, 0.09, 0.07, 3},
                             {0.4, 0, 0.18, 0.07, 0.05, 3}},
                            8));
    for (double z : {-0.45, -0.25, -0.05})
        m["hull"].Add(black, Box({-0.11, 0.15, z - 0.02}, {0.11, 0.22, z + 0.02}));
    for (double s : {-1.0, 1.0})
        m["hull"].Add(black, Spike({0.16 * s, 0.02, -0.62}, {0.2 * s, 0.0, -1.02}, 0.05, 6));
    // Missile tubes on both flanks.
    for (double s : {-1.0, 1.0}) {
        m["hull"].Add(Smooth("bank", {0.4, 0.1, 0.08}), Box({0.22 * s, 0.08, -0.45}, {0.5 * s, 0.2, 0.2}));
        // The tubes lie at x 0.28, 0.36 and 0.44 times s, inside the bank's 0.22 to 0.5. The
        // spacing of 0.08 leaves 0.01 between tubes of radius 0.035.
        for (int i = 0; i < 3; ++i)
            m["tubes"].Add(gun, Tube((0.28 + 0.08 * i) * s, 0.14, -0.5, -0.4, 0.035, 8));
    }
    // Hatches over the tubes swing open and shut.
    for (double s : {-1.0, 1.0}) {
        // The hatch rests on the bank's top at y 0.2. The two hazard strips cover its ends and
        // rise to 0.235, a little above its 0.23, so that their colour is not lost in the same
        // plane.
        m["hatches"].Add(gun, Box({0.23 * s, 0.2, -0.44}, {0.49 * s, 0.23, -0.1}));
        m["hatches"].Add(hazard, Box({0.23 * s, 0.2, -0.13}, {0.49 * s, 0.235, -0.1}));
        m["hatches"].Add(hazard, Box({0.23 * s, 0.2, -0.44}, {0.49 * s, 0.235, -0.41}));
    }
    // Command tower and its dish.
    m["hull"].Add(hull, Box({-0.14, 0.15, 0.15}, {0.14, 0.36, 0.45}));
    // The lamp strip straddles the tower's front face at z 0.15 and shows 0.01 of its depth.
    m["hull"].Add(lamp, Box({-0.12, 0.3, 0.14}, {0.12, 0.33, 0.16}));
    Mesh dish = Lathe({{0, 0.0}, {0.16, 0.06}, {0.15, 0.07}, {0, 0.02}}, {14}).Apply(RotX(60));
    dish.Append(Spike({0, 0, 0}, {0, 0.06, -0.12}, 0.015, 4));
    dish.Apply(Translate({0, 0.48, 0.3}));
    m["dish"].Add(gun, dish);
    // The mast fills the height from the tower's top at 0.36 to the dish's centre at 0.48. It
    // shares the dish's x and z, so turning about that upright line leaves it in place.
    m["dish"].Add(gun, Cylinder(0.02, 0.36, 0.48, 6).Apply(Translate({0, 0, 0.3})));
    for (double s : {-1.0, 1.0}) {
        m["hull"].Add(black, Tube(0.25 * s, 0.02, 0.78, 0.9, 0.13, 12));
        // The flame begins at z 0.9, where the nozzle ends, and its radius of 0.11 fits inside the
        // nozzle's 0.13. It is kept out of the hull so that it can be animated alone.
        m["flames"].Add(flame,
                        Cone(0.11, 0, 0.28, 10).Apply(RotX(90)).Apply(Translate({0.25 * s, 0.02, 0.9})));
    }
    for (double s : {-1.0, 1.0}) m["lights"].Add(lamp, Gem({0.98 * s, 0.05, 0.42}, 0.035));
    return m;
}

// The missile boss: a hive hull between two missile racks.
Model Hive() {
    Model m;
    m.Name = "hive";
    Material shell = Textured("shell", {1.0, 0.85, 0.55}, "alienskin.bmp", 2);
    Material bronze = Smooth("bronze", {0.7, 0.5, 0.25});
    Material rack = Textured("rack", {0.8, 0.82, 0.85}, "metalpanel.bmp", 4);
    Material dark = Smooth("dark", {0.12, 0.1, 0.08});
    Material eye = Glow("eye", {0.4, 1.0, 0.3});
    Material lamp = Glow("lamp", {1.0, 0.3, 0.1});

    m["hull"].Add(shell, Ellipsoid({0, 0, 0.05}, {0.42, 0.24, 0.6}, 16, 8));
    for (double z : {-0.3, 0.05, 0.4}) {
        // This is the shell's half width at z, from the ellipsoid's equation with 0.36 as 0.6
        // squared. At z -0.3 it gives 0.42 x sqrt(1 - 0.34), about 0.341. The max keeps the root
        // valid for a z beyond the shell's ends.
        double r = 0.42 * std::sqrt(std::max(0.0, 1 - (z - 0.05) * (z - 0.05) / 0.36));
        // The unit ring is stood upright before scaling, so that x and y are its width and height.
        // The factor 0.58 is close to the shell's 0.24 / 0.42, and the extra 0.01 lifts the ring
        // off the shell.
        m["hull"].Add(bronze, Torus(1, 0.04, 20, 4)
                                  .Apply(RotX(90))
                                  .Apply(Scale({r + 0.01, (r + 0.01) * 0.58, 1}))
                                  .Apply(Translate({0, 0, z})));
    }
    m["hull"].Add(bronze,
                  Lathe({{0, 0.2}, {0.16, 0.2}, {0.12, 0.3}, {0, 0.31}}, {12}).Apply(Translate({0, 0, 0.1})));
    // Pylons out to the racks, and the racks: open frames that hold the
    // docked missiles (drawn by the game) at a quarter of the width out.
    for (double s : {-1.0, 1.0}) {
        // The pylon runs from inside the shell, which reaches x 0.42, to just past the rack's
        // inner edge at 0.55, so both joints are hidden.
        m["hull"].Add(bronze, Box({0.36 * s, -0.05, -0.1}, {0.58 * s, 0.05, 0.12}));
        m["racks"].Add(rack, Box({0.55 * s, -0.38, 0.12}, {0.84 * s, 0.38, 0.17}));
        m["racks"].Add(rack, Box({0.55 * s, -0.41, -0.16}, {0.84 * s, -0.35, 0.13}));
        // Open at the top, so that the missiles show from above: only rails there.
        for (double x : {0.55, 0.84})
            m["racks"].Add(rack, Box({x * s - 0.03, 0.35, -0.16}, {x * s + 0.03, 0.41, 0.13}));
        // The offsets are added after multiplying by s, so the corners stay in rising order on
        // both sides. The posts are narrower than the rails, which therefore enclose their upper
        // ends.
        for (double x : {0.55, 0.84})
            m["racks"].Add(dark, Box({x * s - 0.02, -0.38, -0.14}, {x * s + 0.02, 0.38, 0.13}));
        m["racks"].Add(dark, Box({0.84 * s, -0.1, -0.2}, {0.98 * s, 0.1, 0.2}));
        m["lamps"].Add(lamp, Gem({0.94 * s, 0.12, -0.1}, 0.035));
        m["lamps"].Add(lamp, Gem({0.94 * s, -0.12, -0.1}, 0.035));
        m["hull"].Add(dark, Tube(0.18 * s, -0.02, 0.62, 0.72, 0.08, 10));
    }
    // The eye is centred at z -0.55, the front tip of the shell (0.05 - 0.6), so its front half
    // stands out.
    m["eye"].Add(eye, Ellipsoid({0, 0.02, -0.55}, {0.14, 0.09, 0.08}, 12, 6));
    Mesh vent = Cylinder(0.13, 0.28, 0.31, 12);
    // The blades sit on the disc's top at y 0.31 and are copied round the y axis, so the vent is
    // built at the origin. The later move to z 0.1 puts it over the collar.
    Mesh blade = Box({-0.02, 0.31, 0.0}, {0.02, 0.33, 0.12}).Apply(RotY(25));
    vent.Append(Around(blade, 6));
    m["vent"].Add(dark, vent.Apply(Translate({0, 0, 0.1})));
    return m;
}

// The cheesewire boss: a big cheese wheel with four laser emitters, at -x,
// -z, +x and +z, whose tips are the datum points of its beams.
Model BigCheese() {
    Model m;
    m.Name = "bigcheese";
    Material cheese = Smooth("cheese", {1.0, 0.82, 0.25});
    Material rind = Smooth("rind", {0.85, 0.45, 0.08});
    Material hole = Smooth("hole", {0.65, 0.48, 0.12});
    Material arm = Textured("arm", {0.85, 0.88, 0.95}, "metalpanel.bmp", 4);
    Material emitter = Smooth("emitter", Gunmetal);
    Material tip = Glow("tip", {1.0, 0.3, 0.9});
    Material core = Textured("core", {0.9, 0.6, 1.0}, "glowpanel.bmp", 4);
    Material fin = Smooth("fin", {0.4, 0.2, 0.45});

    // The casing is open at the ends so that the cheese shows. It is wider than the wheel, 0.66
    // against 0.64, and forms a lip 0.02 above and below its flat faces.
    m["wheel"].Add(arm, Cylinder(0.66, -0.2, 0.2, 24, false));
    m["wheel"].Add(
        cheese, Lathe({{0, -0.18}, {0.62, -0.18}, {0.64, -0.1}, {0.64, 0.1}, {0.62, 0.18}, {0, 0.18}}, {24}));
    m["wheel"].Add(rind, Torus(0.64, 0.035, 24, 4).Apply(Translate({0, 0.17, 0})));
    m["wheel"].Add(rind, Torus(0.64, 0.035, 24, 4).Apply(Translate({0, -0.17, 0})));
    // Holes in the cheese: shallow dark dimples on the top face.
    for (int i = 0; i < 9; ++i) {
        // The angle advances by about 137.5 degrees a hole, which keeps neighbours apart. The
        // radius grows from about 0.29 to 0.57, so the centres stay outside the core's base at
        // 0.25 and inside the flat top's 0.62.
        double a = i * 2.39996 + 0.4, r = 0.2 + 0.38 * std::sqrt((i + 0.5) / 9.0);
        double size = 0.045 + 0.025 * (Jitter(i, 1, 77) + 1);
        // The discs end at y 0.185, just above the cheese's top at 0.18; any lower than that and
        // the top would hide them.
        m["wheel"].Add(
            hole, Cylinder(size, 0.175, 0.185, 8).Apply(Translate({r * std::cos(a), 0, r * std::sin(a)})));
    }
    // Emitter arms: index 0 to 3 point along -x, -z, +x, +z.
    const V3 dir[4] = {{-1, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        // RotY(180 - 90 i) turns +x onto the arm's direction.
        m["arms"].Add(arm, Box({0.55, -0.07, -0.07}, {0.85, 0.07, 0.07}).Apply(RotY(180 - 90.0 * i)));
        // AlignY turns the frustum's y axis onto the arm's direction. It starts at 0.82, inside
        // the arm's end at 0.85.
        m["arms"].Add(emitter, Frustum(0.11, 0.06, 0.82, 0.94, 10).Apply(AlignY(dir[i])));
        m["emitters"].Add(tip, Sphere(0.05, 8, 4).Apply(Translate(dir[i] * 0.95)));
        // Index 0 becomes _DATUMlaser1 on -x, and index 3 becomes _DATUMlaser4 on +z. Reordering
        // dir would renumber the beams' datum points. The marker at 0.97 lies within the glowing
        // tip.
        m["_DATUMlaser" + std::to_string(i + 1)].Add(tip, Marker(dir[i] * 0.97));
    }
    Mesh c = Lathe({{0, 0.18}, {0.25, 0.18}, {0.2, 0.3}, {0.08, 0.36}, {0, 0.37}}, {16});
    // Starting at 45 degrees places the four fins on the diagonals, between the emitter arms.
    Mesh fins = Around(
        Slab({{0.1, -0.03}, {0.32, -0.03}, {0.32, 0.03}, {0.1, 0.03}}, 0.1).Apply(Translate({0, 0.26, 0})), 4,
        45);
    m["core"].Add(core, c);
    m["core"].Add(fin, fins);
    return m;
}

} // namespace

// The entries pass the builders uncalled, and their keys match the names set inside them.
void AddBosses(Catalogue& c) {
    c.push_back({"gunboss", GunBoss});
    c.push_back({"warlord", Warlord});
    c.push_back({"hive", Hive});
    c.push_back({"bigcheese", BigCheese});
}

} // namespace mg
