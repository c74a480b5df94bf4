// Landscape pieces. The scenery generators place, stretch, turn and colour
// them; each is drawn in one colour, so their looks are in their shapes. Each
// is laid out for the way its generator uses it (where its origin sits, which
// axis is long), and kept to few polygons: a level holds thousands of them.
#include "modelgen/Catalogue.h"

namespace mg {

namespace {

const Material Rock = Flat("rock", {0.6, 0.6, 0.62});

// A hexagonal crystal standing on p, tilted, radius r, shaft to height h.
Mesh Crystal(V3 p, double r, double h, double tip, double tiltX, double tiltZ) {
    Mesh c = Lathe({{0, -0.35}, {r, -0.35}, {r, h}, {0, h + tip}}, {6, false, 30});
    return c.Apply(Translate(p) * RotX(tiltX) * RotZ(tiltZ));
}

// Stretched ten times in height by its generator: a cluster of crystals whose
// bases sit below the origin and whose tips rise to half a unit above it.
Model SceneryCrystal() {
    Model m;
    m.Name = "SceneryCrystal";
    Mesh g = Crystal({0, 0, 0}, 0.3, 0.32, 0.16, 0, 0);
    g.Append(Crystal({0.55, -0.05, 0.2}, 0.22, 0.2, 0.1, 4, -9));
    g.Append(Crystal({-0.5, -0.05, -0.25}, 0.25, 0.24, 0.12, -5, 7));
    g.Append(Crystal({-0.2, -0.1, 0.6}, 0.18, 0.14, 0.09, 9, 3));
    g.Append(Crystal({0.3, -0.1, -0.62}, 0.2, 0.12, 0.08, -8, -4));
    m["crystals"].Add(Rock, g);
    return m;
}

// A spine standing up from the origin; the sept field fans many out from one point.
Model ScenerySept() {
    Model m;
    m.Name = "ScenerySept";
    std::vector<V2> blade = {{-0.13, 0}, {0.13, 0}, {0.06, 1.3}, {0, 2}, {-0.06, 1.3}};
    Mesh g = Extrude(blade, -0.03, 0.03);
    g.Append(Extrude(blade, -0.03, 0.03).Apply(RotY(90)));
    m["spine"].Add(Rock, g);
    return m;
}

// A low rounded rock with a crater of crystal teeth; origin at its foot.
Model SceneryGeode() {
    Model m;
    m.Name = "SceneryGeode";
    Mesh g =
        Lathe({{0, -0.05}, {1.0, -0.05}, {0.9, 0.28}, {0.62, 0.52}, {0.36, 0.6}, {0.24, 0.42}, {0, 0.36}},
              {7, false, 10});
    // Weather the rock: every vertex pushed in or out a little, the same each build.
    for (size_t i = 0; i < g.P.size(); ++i) {
        V3& p = g.P[i];
        if (p.y < -0.04) continue; // keep the foot flat
        double k = 1 + 0.08 * Jitter(int(i), 3, 5);
        p = {p.x * k, p.y * (1 + 0.05 * Jitter(int(i), 4, 5)), p.z * k};
    }
    for (int i = 0; i < 3; ++i) {
        double a = Rad(120.0 * i + 20);
        V3 b{0.12 * std::cos(a), 0.36, 0.12 * std::sin(a)};
        V3 t{0.2 * std::cos(a), 0.62, 0.2 * std::sin(a)};
        g.Append(Cone(0.07, 0, Len(t - b), 4).Apply(Translate(b) * AlignY(t - b)));
    }
    m["rock"].Add(Rock, g);
    return m;
}

// An open octagonal tube from its mouth at the origin to y = 2; the
// generator turns it over so that the mouths face up out of the ground.
Model SceneryOctoTube() {
    Model m;
    m.Name = "SceneryOctoTube";
    const double ro = 0.3, ri = 0.22;
    Mesh g = Cylinder(ro, 0.0, 2.0, 8, false);
    // The inner wall faces the axis: a mirrored copy turns its faces inward.
    g.Append(MirrorX(Cylinder(ri, 0.0, 2.0, 8, false)));
    LatheOpts o;
    o.Seg = 8;
    o.Closed = true;
    g.Append(Lathe({{ri, 0.04}, {ri, -0.03}, {ro + 0.05, -0.03}, {ro + 0.05, 0.04}}, o));
    g.Append(Lathe({{ro - 0.01, 0.34}, {ro - 0.01, 0.3}, {ro + 0.04, 0.3}, {ro + 0.04, 0.34}}, o));
    m["tube"].Add(Rock, g);
    return m;
}

// A square lattice platform two units across, its post hub at the centre.
Model SceneryGrid() {
    Model m;
    m.Name = "SceneryGrid";
    Mesh g;
    const double t = 0.05, w = 0.05;
    for (double c : {-1.0, -0.33, 0.33, 1.0}) {
        double cw = std::fabs(c) > 0.9 ? w * 1.4 : w;
        double edge = c > 0.9 ? 1.0 - cw : (c < -0.9 ? -1.0 + cw : c);
        g.Append(BoxAt({edge, 0, 0}, {cw, t, 1.0}));
        g.Append(BoxAt({0, 0, edge}, {1.0, t, cw}));
    }
    g.Append(BoxAt({0, 0, 0}, {0.16, t * 1.6, 0.16}));
    m["grid"].Add(Rock, g);
    return m;
}

// A link: a tube along z, one unit either side of the origin, with collars.
Model SceneryLink() {
    Model m;
    m.Name = "SceneryLink";
    Mesh g = Cylinder(0.25, -1.0, 1.0, 8).Apply(RotX(90));
    for (double z : {-0.85, 0.85})
        g.Append(Cylinder(0.3, -0.06, 0.06, 8).Apply(RotX(90)).Apply(Translate({0, 0, z})));
    m["link"].Add(Rock, g);
    return m;
}

// A ring lying flat; links join it at its four sides.
Model SceneryLoop() {
    Model m;
    m.Name = "SceneryLoop";
    Mesh g = Torus(0.8, 0.2, 12, 6);
    g.Append(Around(BoxAt({0.8, 0, 0}, {0.08, 0.24, 0.24}), 4));
    m["ring"].Add(Rock, g);
    return m;
}

// A pipe elbow: from the origin along +x, bent round toward +z. Placed as the
// loop maze places it, it leads from a ring sideways and down into a pillar.
Model Scenery90deg() {
    Model m;
    m.Name = "Scenery90deg";
    std::vector<V3> path = {{0, 0, 0}, {1.125, 0, 0}};
    for (int i = 1; i <= 5; ++i) {
        double t = Rad(18.0 * i);
        path.push_back({1.125 + 0.5 * std::sin(t), 0, 0.5 - 0.5 * std::cos(t)});
    }
    path.push_back({1.625, 0, 1.5});
    Mesh g = Pipe(path, 0.42, 8);
    g.Append(Cylinder(0.48, -0.08, 0.08, 8).Apply(RotZ(90)).Apply(Translate({0.2, 0, 0})));
    m["elbow"].Add(Rock, g);
    return m;
}

// A machine complex of turning gears, towers and pipes on a base.
Model SceneryGearComplex() {
    Model m;
    m.Name = "Scenerygearcomplex2";
    Mesh base = Box({-1.0, -0.32, -1.0}, {1.0, -0.22, 1.0});
    base.Append(Box({-0.9, -0.22, -0.9}, {0.1, -0.12, 0.2}));
    base.Append(Cylinder(0.12, -0.22, 0.15, 8).Apply(Translate({-0.45, 0, -0.3})));
    base.Append(Cylinder(0.1, -0.22, 0.14, 8).Apply(Translate({0.25, 0, -0.45})));
    base.Append(Cylinder(0.1, -0.22, 0.22, 8).Apply(Translate({0.38, 0, 0.35})));
    base.Append(Box({-0.7, -0.22, 0.35}, {-0.3, 0.2, 0.75}));
    base.Append(Box({0.6, -0.22, -0.9}, {0.9, 0.3, -0.6}));
    base.Append(Cylinder(0.06, 0.3, 0.32, 6).Apply(Translate({0.75, 0, -0.75})));
    base.Append(Pipe({{0.75, 0.1, -0.6}, {0.75, 0.1, 0.0}, {0.55, 0.1, 0.1}, {0.55, -0.1, 0.1}}, 0.05, 6));
    base.Append(Pipe({{-0.9, -0.1, 0.9}, {0.8, -0.1, 0.9}, {0.8, -0.1, 0.5}}, 0.06, 6));
    m["base"].Add(Rock, base);
    m["gear1"].Add(Rock, Gear(0.36, 0.06, 0.1, 0.16, 14).Apply(Translate({-0.45, 0, -0.3})));
    m["gear2"].Add(Rock, Gear(0.24, 0.05, 0.08, 0.14, 10).Apply(Translate({0.25, 0, -0.45})));
    m["gear3"].Add(Rock, Gear(0.3, 0.06, 0.16, 0.22, 12).Apply(Translate({0.38, 0, 0.35})));
    m["gear4"].Add(Rock, Gear(0.18, 0.04, 0.2, 0.25, 9).Apply(Translate({-0.5, 0, 0.55})));
    return m;
}

} // namespace

void AddScenery(Catalogue& c) {
    c.push_back({"SceneryCrystal", SceneryCrystal});
    c.push_back({"ScenerySept", ScenerySept});
    c.push_back({"SceneryGeode", SceneryGeode});
    c.push_back({"SceneryOctoTube", SceneryOctoTube});
    c.push_back({"SceneryGrid", SceneryGrid});
    c.push_back({"SceneryLink", SceneryLink});
    c.push_back({"Scenerygearcomplex2", SceneryGearComplex});
    c.push_back({"SceneryLoop", SceneryLoop});
    c.push_back({"Scenery90deg", Scenery90deg});
}

} // namespace mg
