// Power-up icons: a dark disc with a rim in the family's colour, a raised
// symbol and rank pips on its front (+z), and a gyro ring round it that the
// sprite script spins. The Payload Bay looks at the front from +z; in play the
// sprite script tips the icon toward the camera.
#include "modelgen/Catalogue.h"

namespace mg {

namespace {

using Outline = std::vector<V2>;

// A symbol outline raised from the disc face.
Mesh Raise(const Outline& o, double z0 = 0.0, double z1 = 0.09) {
    // The default z0 of 0 is the disc's front face as placed by PowerUp, so a symbol stands 0.09
    // proud of it.
    return Extrude(o, z0, z1);
}
Outline Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
Outline Move(Outline o, double dx, double dy) {
    for (V2& p : o) p = {p.x + dx, p.y + dy};
    return o;
}
// Turns about the origin, counter-clockwise for positive angles: (1, 0) at 90 degrees goes to (0,
// 1). An outline shifted before it is turned swings round the origin as well.
Outline Turn(Outline o, double deg) {
    double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
    for (V2& p : o) p = {p.x * c - p.y * s, p.x * s + p.y * c};
    return o;
}

// A cannon barrel standing up, centred at x, with a bolt above it.
Mesh Barrels(int n, double spread, double scale = 1) {
    Mesh m;
    for (int i = 0; i < n; ++i) {
        // Barrels are spread evenly from -spread to +spread: four at 0.36 stand at -0.36, -0.12,
        // 0.12 and 0.36. One barrel is a case of its own because n - 1 would be zero.
        double x = n == 1 ? 0 : -spread + 2 * spread * i / (n - 1);
        double w = 0.06 * scale;
        m.Append(Raise(Rect(x - w, -0.38, x + w, 0.2)));
        m.Append(Raise(Rect(x - w * 1.5, 0.2, x + w * 1.5, 0.28)));
        m.Append(Raise({{x, 0.34}, {x + w * 1.3, 0.45}, {x, 0.56}, {x - w * 1.3, 0.45}}));
    }
    // The base plate reaches 0.12 past the outer barrel centres, to 0.48 for a spread of 0.36, and
    // its half width is at least 0.14 for a lone barrel.
    m.Append(Raise(Rect(-std::max(0.14, spread + 0.12), -0.46, std::max(0.14, spread + 0.12), -0.36)));
    return m;
}

Mesh Chevron(double y, double w = 0.38) {
    Mesh m;
    m.Append(Raise({{0, y + 0.13}, {-w, y - 0.19}, {-w, y - 0.35}, {0, y - 0.03}}));
    m.Append(Raise({{0, y + 0.13}, {0, y - 0.03}, {w, y - 0.35}, {w, y - 0.19}}));
    return m;
}

Mesh Shield(double s, double z0, double z1) {
    Outline o = {{-0.4, 0.42}, {0.4, 0.42},   {0.4, 0.02}, {0.22, -0.3},
                 {0.0, -0.5},  {-0.22, -0.3}, {-0.4, 0.02}};
    // The lift of 0.02 comes after the scaling, so shields of different s share one origin and
    // nest: s = 0.66 gives a half width of 0.264 inside 0.4.
    for (V2& p : o) p = {p.x * s, p.y * s + 0.02};
    return Raise(o, z0, z1);
}

// The upright runs the full height and the arms start at its sides, so the three boxes touch
// without overlapping. This needs r greater than w.
Mesh Plus(double cx, double cy, double r, double w, double z0 = 0, double z1 = 0.09) {
    Mesh m = Raise(Rect(cx - w, cy - r, cx + w, cy + r), z0, z1);
    m.Append(Raise(Rect(cx - r, cy - w, cx - w, cy + w), z0, z1));
    m.Append(Raise(Rect(cx + w, cy - w, cx + r, cy + w), z0, z1));
    return m;
}

Mesh MissileIcon(double x, double scale) {
    Mesh m;
    auto p = [&](double px, double py) { return V2{x + px * scale, py * scale + 0.05}; };
    m.Append(Raise({p(-0.07, -0.3), p(0.07, -0.3), p(0.07, 0.28), p(-0.07, 0.28)}));
    m.Append(Raise({p(-0.07, 0.28), p(0.07, 0.28), p(0, 0.48)}));
    m.Append(Raise({p(0.07, -0.05), p(0.22, -0.3), p(0.22, -0.38), p(0.07, -0.3)}));
    m.Append(Raise({p(-0.07, -0.05), p(-0.07, -0.3), p(-0.22, -0.38), p(-0.22, -0.3)}));
    return m;
}

// A fan of n rays from the bottom, for the spread weapons.
Mesh Fan(int n) {
    Mesh m;
    double spread = 50;
    for (int i = 0; i < n; ++i) {
        // Angles run evenly from -50 to 50 degrees: three rays at -50, 0 and 50, nine in steps of
        // 12.5. Negative angles lean right.
        double a = n == 1 ? 0 : -spread + 2 * spread * i / (n - 1);
        Outline ray = {{-0.025, 0}, {0.025, 0}, {0.025, 0.72}, {-0.025, 0.72}};
        Outline tip = {{0, 0.66}, {0.07, 0.76}, {0, 0.86}, {-0.07, 0.76}};
        // Turned first, while the ray's foot is at the origin, then lowered, so the rays share one
        // foot at y = -0.42.
        m.Append(Raise(Move(Turn(ray, a), 0, -0.42)));
        m.Append(Raise(Move(Turn(tip, a), 0, -0.42)));
    }
    // The hub ends at 0.1, just in front of the rays at 0.09, so it covers their crossing feet
    // without sharing their front plane.
    m.Append(Raise(RegularOutline(8, 0.09), 0, 0.1).Apply(Translate({0, -0.42, 0})));
    return m;
}

Mesh DownArrow() {
    Mesh m = Raise({{0, -0.52}, {0.34, -0.12}, {-0.34, -0.12}});
    m.Append(Raise(Rect(-0.1, -0.14, 0.1, 0.32)));
    m.Append(Raise(Rect(-0.2, 0.32, 0.2, 0.42)));
    return m;
}

Mesh PodIcon(int barrels) {
    Mesh m = Raise(RegularOutline(8, 0.2, 22.5), 0, 0.1).Apply(Translate({0, -0.12, 0}));
    for (int i = 0; i < barrels; ++i) {
        double x = barrels == 1 ? 0 : -0.12 + 0.24 * i / (barrels - 1);
        m.Append(Raise(Rect(x - 0.035, 0.05, x + 0.035, 0.45)));
    }
    m.Append(Raise({{-0.2, -0.3}, {-0.42, -0.5}, {-0.42, -0.36}, {-0.2, -0.16}}));
    m.Append(Raise({{0.2, -0.3}, {0.2, -0.16}, {0.42, -0.36}, {0.42, -0.5}}));
    return m;
}

Mesh Lightning() {
    return Raise({{0.14, 0.56}, {-0.24, 0.0}, {-0.03, 0.0}, {-0.16, -0.56}, {0.26, 0.08}, {0.05, 0.08}});
}

Mesh UpArrow() {
    Mesh m = Raise({{0, 0.55}, {-0.36, 0.12}, {0.36, 0.12}});
    m.Append(Raise(Rect(-0.12, -0.4, 0.12, 0.13)));
    return m;
}

Mesh ShipIcon() {
    return Raise({{0, 0.55},
                  {0.12, 0.2},
                  {0.5, -0.2},
                  {0.5, -0.32},
                  {0.12, -0.22},
                  {0.1, -0.45},
                  {-0.1, -0.45},
                  {-0.12, -0.22},
                  {-0.5, -0.32},
                  {-0.5, -0.2},
                  {-0.12, 0.2}});
}

Mesh Trefoil() {
    Mesh m = Raise(RegularOutline(12, 0.09), 0, 0.1);
    for (int k = 0; k < 3; ++k) {
        Outline sector;
        // Blades are centred at 90, 210 and 330 degrees and are 60 wide, leaving equal gaps of 60.
        double a0 = 90 + 120 * k - 30, a1 = 90 + 120 * k + 30;
        for (int i = 0; i <= 6; ++i) {
            double a = Rad(a0 + (a1 - a0) * i / 6);
            sector.push_back({0.52 * std::cos(a), 0.52 * std::sin(a)});
        }
        // The inner arc runs backward so that the outline closes without crossing itself. Its
        // radius of 0.15 keeps the blade clear of the 0.09 hub.
        for (int i = 6; i >= 0; --i) {
            double a = Rad(a0 + (a1 - a0) * i / 6);
            sector.push_back({0.15 * std::cos(a), 0.15 * std::sin(a)});
        }
        m.Append(Raise(sector));
    }
    return m;
}

Mesh BombIcon(bool hiEx) {
    Mesh m = Ellipsoid({0, -0.08, 0.06}, {0.2, 0.34, 0.08}, 12, 6);
    m.Append(Raise({{-0.05, 0.2}, {0.05, 0.2}, {0.22, 0.5}, {-0.22, 0.5}}));
    if (hiEx) m.Append(Raise(StarOutline(8, 0.6, 0.4, 0), -0.0, 0.02));
    return m;
}

Mesh MineIcon() {
    Mesh m = Raise(RegularOutline(12, 0.26), 0, 0.12);
    for (int i = 0; i < 8; ++i) m.Append(Raise(Turn({{-0.06, 0.22}, {0.06, 0.22}, {0, 0.52}}, 45.0 * i)));
    return m;
}

Mesh Pips(int n) {
    Mesh m;
    for (int i = 0; i < n; ++i) {
        // Centres the row for odd and even counts: three pips at -0.16, 0 and 0.16, two at -0.08
        // and 0.08. The 2.0 keeps the half that integer division would lose.
        double x = (i - (n - 1) / 2.0) * 0.16;
        m.Append(Raise(Rect(x - 0.05, -0.68, x + 0.05, -0.58), 0, 0.06));
    }
    return m;
}

struct Look {
    V3 Family; // rim, ring and symbol colour
    V3 Accent; // second colour of the symbol
};

// Puts the common parts round a symbol. Components are written in the order they are first asked
// for here: ring, disc, icon. The name must equal the catalogue entry's, since main refuses a
// model that differs.
Model PowerUp(const std::string& name, const Look& look, Mesh symbol, Mesh accent, int pips) {
    Model m;
    m.Name = name;
    Material disc = Smooth("disc", {0.08, 0.09, 0.14});
    Material rim = Smooth("rim", look.Family);
    Material ring = Textured("ring", {1, 1, 1}, "metalpanel.bmp", 4);
    Material sym = Smooth("symbol", look.Family);
    Material acc = Smooth("accent", look.Accent);
    Material pip = Glow("pip", White);
    // The ring first: its texture turns blending on for the rest.
    Mesh r = Torus(0.93, 0.045, 24, 4).Apply(RotX(90));
    for (int i = 0; i < 4; ++i) r.Append(Gem({0.93, 0, 0}, 0.07).Apply(RotZ(45 + 90.0 * i)));
    m["ring"].Add(ring, r);
    // Standing the cylinder up turns its height into z, so its end at 0 becomes the front face
    // from which the symbols rise.
    m["disc"].Add(disc, Cylinder(0.78, -0.08, 0.0, 24).Apply(RotX(90)));
    // The rim reaches out to 0.84 and the ring in to 0.885, which leaves a gap for the ring to
    // turn in.
    m["disc"].Add(rim, Torus(0.78, 0.06, 24, 4).Apply(RotX(90)));
    m["icon"].Add(sym, symbol);
    // Callers pass None() when there is no accent; the test keeps an empty shape out of the file.
    if (!accent.P.empty()) m["icon"].Add(acc, accent);
    if (pips > 0) m["icon"].Add(pip, Pips(pips));
    return m;
}

const Look Cannon{{1.0, 0.7, 0.15}, {1.0, 0.95, 0.5}};
const Look Life{{1.0, 0.85, 0.3}, White};
const Look ShieldLook{{0.3, 0.6, 1.0}, {0.8, 0.95, 1.0}};
const Look MissileLook{{1.0, 0.25, 0.2}, {1.0, 0.8, 0.7}};
const Look Spread{{0.3, 0.95, 1.0}, White};
const Look Control{{0.3, 1.0, 0.35}, {0.85, 1.0, 0.6}};
const Look Rear{{0.75, 0.4, 1.0}, {0.95, 0.8, 1.0}};
const Look PodLook{{0.2, 0.9, 0.8}, {1.0, 0.85, 0.3}};
const Look Plasma{{0.4, 1.0, 0.3}, {0.8, 1.0, 1.0}};
const Look Mine{{1.0, 0.5, 0.1}, {1.0, 0.2, 0.1}};
const Look NukeLook{{1.0, 0.9, 0.1}, Black};
const Look Aerial{{0.6, 0.75, 0.35}, {1.0, 0.3, 0.15}};
const Look Default{{0.85, 0.85, 0.9}, White};

Mesh None() {
    return {};
}

} // namespace

// Registers builders, not finished models: the meshes are made when main calls Build, so listing
// the names costs no geometry.
void AddPowerups(Catalogue& c) {
    auto add = [&c](const std::string& name, std::function<Model()> f) { c.push_back({name, std::move(f)}); };
    add("pu_cannon1", [] { return PowerUp("pu_cannon1", Cannon, Barrels(1, 0), None(), 1); });
    add("pu_cannon2", [] { return PowerUp("pu_cannon2", Cannon, Barrels(2, 0.18), None(), 2); });
    add("pu_cannon4", [] { return PowerUp("pu_cannon4", Cannon, Barrels(4, 0.36, 0.8), None(), 3); });
    add("pu_boost",
        [] { return PowerUp("pu_boost", Cannon, UpArrow(), Plus(0.32, 0.42, 0.12, 0.035, 0, 0.1), 0); });
    add("pu_rate", [] { return PowerUp("pu_rate", Cannon, Lightning(), None(), 0); });
    add("pu_life",
        [] { return PowerUp("pu_life", Life, ShipIcon(), Plus(0.36, 0.4, 0.12, 0.035, 0, 0.1), 0); });
    add("pu_overdrive", [] {
        // A blue shield holding a pale one, a double chevron on top.
        Mesh outer = Shield(1, 0, 0.09);
        // Lifted by 0.1, the chevrons end at 0.19, in front of the inner shield's 0.14. They
        // belong to the symbol and take its colour, while the inner shield takes the accent's.
        outer.Append(Chevron(0.2, 0.22).Apply(Translate({0, 0, 0.1})));
        outer.Append(Chevron(0.0, 0.22).Apply(Translate({0, 0, 0.1})));
        return PowerUp("pu_overdrive", ShieldLook, outer, Shield(0.66, 0.09, 0.14), 0);
    });
    add("pu_shield", [] {
        return PowerUp("pu_shield", ShieldLook, Shield(1, 0, 0.09), Plus(0, 0.02, 0.24, 0.06, 0.09, 0.15), 0);
    });
    for (int level = 1; level <= 3; ++level) {
        std::string name = "pu_missile" + std::to_string(level);
        // Name and level are captured by value because the builder runs after this loop has ended.
        add(name, [name, level] {
            Mesh icons;
            for (int i = 0; i < level; ++i)
                icons.Append(MissileIcon(level == 1 ? 0 : -0.22 + 0.44 * i / (level - 1), 1.0));
            return PowerUp(name, MissileLook, icons, None(), level);
        });
    }
    for (int level = 1; level <= 4; ++level) {
        std::string name = "pu_spread" + std::to_string(level);
        // Levels 1 to 4 give 3, 5, 7 and 9 rays; an odd count keeps one pointing straight up.
        add(name, [name, level] { return PowerUp(name, Spread, Fan(2 * level + 1), None(), level); });
    }
    for (int level = 1; level <= 3; ++level) {
        std::string name = "pu_control" + std::to_string(level);
        add(name, [name, level] {
            Mesh chevrons;
            // Steps of 0.24 leave gaps of 0.08 between bars 0.16 high, and the last term keeps the
            // stack's middle at 0.3: level 3 gives 0.54, 0.30 and 0.06.
            for (int i = 0; i < level; ++i) chevrons.Append(Chevron(0.3 - 0.24 * i + 0.12 * (level - 1)));
            return PowerUp(name, Control, chevrons, None(), level);
        });
    }
    for (int level = 1; level <= 3; ++level) {
        std::string name = "pu_rear" + std::to_string(level);
        add(name, [name, level] { return PowerUp(name, Rear, DownArrow(), None(), level); });
    }
    for (int level = 1; level <= 3; ++level) {
        std::string name = "pu_pod" + std::to_string(level);
        add(name, [name, level] { return PowerUp(name, PodLook, PodIcon(level), None(), level); });
    }
    add("pu_plasma", [] {
        // Sixty degrees instead of the 90 used for the rim leaves this ring tilted, so from the
        // front it looks like an ellipse round the ball.
        Mesh ring = Torus(0.42, 0.035, 18, 4).Apply(RotX(60)).Apply(Translate({0, 0, 0.1}));
        return PowerUp("pu_plasma", Plasma, Sphere(0.28, 12, 6).Apply(Translate({0, 0, 0.1})), ring, 0);
    });
    add("pu_mine", [] {
        return PowerUp("pu_mine", Mine, MineIcon(), Sphere(0.08, 8, 4).Apply(Translate({0, 0, 0.14})), 0);
    });
    add("pu_nuke", [] { return PowerUp("pu_nuke", NukeLook, Trefoil(), None(), 0); });
    add("pu_bomb", [] { return PowerUp("pu_bomb", Aerial, BombIcon(false), None(), 1); });
    add("pu_hiexbomb", [] {
        // The burst goes in as the accent to get its own yellow, and at 0.02 thick it stays behind
        // the bomb's front.
        return PowerUp("pu_hiexbomb", {{1.0, 0.35, 0.15}, Yellow}, BombIcon(false),
                       Raise(StarOutline(8, 0.62, 0.42, 0), 0, 0.02), 2);
    });
    add("pu_default",
        [] { return PowerUp("pu_default", Default, Raise(StarOutline(5, 0.55, 0.24)), None(), 0); });
}

} // namespace mg
