// The wave aliens. They face the player, toward -z, with their top along +y.
#include "modelgen/Catalogue.h"

namespace mg {

namespace {

// Line wave, first kind: a saucer with a turning ring of vanes and a pulsing dome.
Model Drone() {
    Model m;
    m.Name = "drone";
    Material hull = Smooth("hull", {0.55, 0.7, 0.55});
    Material band = Textured("band", {0.8, 0.95, 0.8}, "metalpanel.bmp", 4);
    Material under = Textured("under", {0.7, 1.0, 0.7}, "glowpanel.bmp", 3);
    Material vane = Smooth("vane", {0.25, 0.3, 0.28});
    Material dome = Glass("dome", {0.5, 1.0, 0.6}, 0.35);
    Material lamp = Glow("lamp", Red);

    // The band is the side wall between the two hull halves, which stop at y -0.05 and 0.05. All
    // three use 18 segments, so their facets line up; change the count in all of them together.
    m["hull"].Add(band, Frustum(0.8, 0.78, -0.05, 0.05, 18, false));
    // The glowing disc reaches down to y -0.27, just below the hull's lowest point at -0.26, so
    // the hull does not hide it.
    m["hull"].Add(under, Cylinder(0.3, -0.27, -0.24, 12));
    m["hull"].Add(hull, Lathe({{0, -0.26}, {0.32, -0.24}, {0.68, -0.12}, {0.8, -0.05}}, {18}));
    m["hull"].Add(hull, Lathe({{0.8, 0.05}, {0.66, 0.12}, {0.34, 0.17}, {0, 0.18}}, {18}));
    // Ribs down the upper hull, a ridge round it and three sensor knobs.
    Mesh ribs = Around(BoxAt({0.56, 0.135, 0}, {0.2, 0.02, 0.025})
                           .Apply(Translate({-0.56, -0.135, 0}))
                           .Apply(RotZ(-15))
                           .Apply(Translate({0.56, 0.135, 0})),
                       8, 22.5);
    // The rib is brought to the origin, tilted and put back, so it tilts about its own middle;
    // RotZ alone would swing it round the origin. The start angle of 22.5 is half the 45 degrees
    // between the eight copies.
    m["hull"].Add(Smooth("rib", {0.25, 0.4, 0.3}), ribs);
    m["hull"].Add(Smooth("rib", {0.25, 0.4, 0.3}), Torus(0.4, 0.035, 16, 4).Apply(Translate({0, 0.16, 0})));
    m["hull"].Add(Smooth("knob", {0.9, 0.8, 0.3}), Around(Gem({0.62, 0.1, 0}, 0.05), 3, 60));
    // The box is centred on the x axis, so RotX pitches the vane in place. Its inner end at 0.74
    // lies inside the hull's rim radius of 0.8, which leaves no gap when the ring turns.
    Mesh v = Box({0.74, -0.035, -0.1}, {1.0, 0.035, 0.1}).Apply(RotX(35));
    Mesh ring = Around(v, 10);
    ring.Append(Torus(0.9, 0.025, 20, 4));
    m["ring"].Add(vane, ring);
    // At radius 0.6 the lower hull lies at about y -0.147, so gems centred at -0.14 sit roughly
    // half sunk in it.
    m["lights"].Add(lamp, Around(Gem({0.6, -0.14, 0}, 0.05), 6, 30));
    // The dome starts at y 0.14, under the hull's top at 0.17 to 0.18, so its base edge stays
    // hidden. It is a component of its own so that it can pulse without the hull.
    m["dome"].Add(dome, Lathe({{0, 0.14}, {0.3, 0.14}, {0.28, 0.25}, {0.18, 0.36}, {0, 0.4}}, {12}));
    return m;
}

// Line wave, second kind: a living manta that flaps its wing tips.
Model Raider() {
    Model m;
    m.Name = "raider";
    Material skin = Textured("skin", {1.0, 0.8, 1.0}, "alienskin.bmp", 2.5);
    Material wingSkin = Textured("wingskin", {0.85, 0.6, 1.0}, "alienskin.bmp", 3);
    Material belly = Smooth("belly", {0.55, 0.2, 0.5});
    Material eye = Glow("eye", Yellow);
    Material spike = Smooth("spike", {0.9, 0.85, 0.7});

    // A station gives z, the centre's x and y, then half width and half height. Zero sizes at both
    // ends draw the body to a point at z -0.85 and 1.0.
    m["body"].Add(skin, Loft({{-0.85, 0, 0, 0, 0},
                              {-0.75, 0, 0.0, 0.14, 0.07},
                              {-0.5, 0, 0.02, 0.34, 0.13},
                              {0.0, 0, 0.02, 0.42, 0.14},
                              {0.4, 0, 0.0, 0.26, 0.1},
                              {0.8, 0, 0.0, 0.06, 0.04},
                              {1.0, 0, 0.0, 0, 0}},
                             14));
    // The belly reaches down to y -0.16, about 0.04 below the body there, so it shows as a bulge
    // rather than vanishing inside the skin.
    m["body"].Add(belly, Ellipsoid({0, -0.08, -0.1}, {0.3, 0.08, 0.45}, 12, 5));
    m["body"].Add(spike, Spike({0, 0.1, 0.1}, {0, 0.3, 0.55}, 0.06));
    m["body"].Add(spike, Spike({0, 0.12, -0.25}, {0, 0.3, 0.05}, 0.05));
    Mesh wing = Slab({{0.3, -0.45}, {0.95, 0.05}, {1.0, 0.3}, {0.75, 0.3}, {0.3, 0.4}}, 0.05);
    m["wingR"].Add(wingSkin, wing);
    // The hinge is at x 0.35, close to the wing's root edge at 0.3, so a flap moves the tip far
    // and the root little.
    m["wingR"].Add(wingSkin, PivotAt(wing, {0.35, 0, 0}));
    m["wingL"].Add(wingSkin, MirrorX(wing));
    // The pivot mesh is made for the right wing and then mirrored whole, which puts the left hinge
    // at x -0.35. Change the hinge in both calls or the wings will flap unevenly.
    m["wingL"].Add(wingSkin, MirrorX(PivotAt(wing, {0.35, 0, 0})));
    m["eyes"].Add(eye, Sphere(0.07, 8, 4).Apply(Translate({0.16, 0.07, -0.66})));
    m["eyes"].Add(eye, Sphere(0.07, 8, 4).Apply(Translate({-0.16, 0.07, -0.66})));
    return m;
}

// Squadron, first kind: a three-bladed dart; it tumbles in flight.
Model Dart() {
    Model m;
    m.Name = "dart";
    Material body = Smooth("body", {0.12, 0.12, 0.14});
    Material blade = Smooth("blade", {1.0, 0.55, 0.1});
    Material edge = Smooth("edge", {1.0, 0.9, 0.4});
    Material core = Glow("core", {1.0, 0.25, 0.1});
    // Three copies stand 120 degrees apart about z; the start angle of 90 turns the first from +x
    // to straight up.
    m["blades"].Add(blade,
                    AroundZ(Slab({{0.12, -0.5}, {0.95, 0.35}, {0.95, 0.55}, {0.12, 0.45}}, 0.05), 3, 90));
    // The edge is 0.07 thick against the blade's 0.05, so its faces do not share a plane with the
    // blade's. Count and start angle must match the blades'.
    m["blades"].Add(edge, AroundZ(Slab({{0.8, 0.2}, {0.97, 0.35}, {0.97, 0.57}, {0.8, 0.53}}, 0.07), 3, 90));
    m["body"].Add(body, Loft({{-1.0, 0, 0, 0, 0},
                              {-0.7, 0, 0, 0.12, 0.12},
                              {-0.2, 0, 0, 0.2, 0.2},
                              {0.5, 0, 0, 0.18, 0.18},
                              {0.75, 0, 0, 0.1, 0.1}},
                             12));
    // RotX lays the cylinder along z. It starts at 0.74, just inside the body's blunt end at 0.75,
    // and sticks out to 0.82.
    m["core"].Add(core, Cylinder(0.09, 0.74, 0.82, 10).Apply(RotX(90)));
    m["core"].Add(core, Sphere(0.06, 8, 4).Apply(Translate({0, 0, -0.95})));
    return m;
}

// Squadron, second kind: a four-bladed razor star round a glowing eye.
Model Razor() {
    Model m;
    m.Name = "razor";
    Material hub = Smooth("hub", {0.55, 0.5, 0.62});
    Material blade = Smooth("blade", {0.5, 0.25, 0.85});
    Material edge = Smooth("edge", {0.92, 0.92, 1.0});
    Material eye = Glow("eye", Cyan);
    // A shuriken lying flat: four swept blades round a hub, spun about y.
    Mesh b = Slab({{0.18, -0.16}, {0.72, -0.42}, {1.0, -0.12}, {0.45, 0.02}, {0.18, 0.14}}, 0.07);
    // The strip reuses the blade's two outer corners and is thicker by 0.01, so it covers the
    // cutting edge. Moving those corners in the blade means moving them here too.
    Mesh e = Slab({{0.72, -0.42}, {1.0, -0.12}, {0.93, -0.08}, {0.7, -0.34}}, 0.08);
    m["blades"].Add(blade, Around(b, 4, 0));
    m["blades"].Add(edge, Around(e, 4, 0));
    // The hub is widest at 0.3, which hides the blades' inner edges at x 0.18; the ring below runs
    // round that same widest line.
    m["hub"].Add(hub, Lathe({{0, -0.16}, {0.26, -0.12}, {0.3, 0}, {0.26, 0.12}, {0, 0.16}}, {16}));
    m["hub"].Add(Smooth("ring", Gunmetal), Torus(0.3, 0.04, 20, 5));
    m["eye"].Add(eye, Sphere(0.12, 10, 5).Apply(Translate({0, 0.15, 0})));
    return m;
}

// Homer, first kind: a buzzing saw that spins toward the player.
Model Buzzsaw() {
    Model m;
    m.Name = "buzzsaw";
    Material saw = Textured("saw", {0.95, 0.95, 1.0}, "metalpanel.bmp", 2);
    Material hub = Smooth("hub", {0.8, 0.15, 0.1});
    Material stud = Smooth("stud", Steel);
    Material eye = Glow("eye", Yellow);
    // The star is extruded along z, and RotX lays it flat so that it shares the y axis with the
    // hub.
    m["saw"].Add(saw, Extrude(StarOutline(14, 1.0, 0.8, 0), -0.04, 0.04).Apply(RotX(90)));
    // The studs run from y -0.07 to 0.07, so they stand 0.03 out of both faces of the saw, and
    // they belong to its component so that they spin with it.
    m["saw"].Add(stud, Around(Cylinder(0.05, -0.07, 0.07, 6).Apply(Translate({0.55, 0, 0})), 7));
    m["hub"].Add(hub,
                 Lathe({{0, -0.2}, {0.3, -0.14}, {0.38, -0.05}, {0.38, 0.05}, {0.3, 0.14}, {0, 0.2}}, {16}));
    // Spikes sit every 60 degrees. For i = 1 the base is at (0.15, 0.1, 0.26), radius 0.3, where
    // the hub's surface is at y 0.14, so the base is buried.
    for (int i = 0; i < 6; ++i) {
        double a = Rad(60.0 * i);
        m["hub"].Add(stud, Spike({0.3 * std::cos(a), 0.1, 0.3 * std::sin(a)},
                                 {0.42 * std::cos(a), 0.28, 0.42 * std::sin(a)}, 0.05));
    }
    m["eye"].Add(eye, Sphere(0.1, 10, 5).Apply(Translate({0, 0.2, 0})));
    return m;
}

// Homer, second kind: a spiked grinding ball.
Model Grinder() {
    Model m;
    m.Name = "grinder";
    Material shell = Smooth("shell", {0.95, 0.75, 0.1});
    Material stripe = Smooth("stripe", Black);
    Material spike = Smooth("spike", Steel);
    Material core = Glow("core", Red);
    // Bands of colour round the ball.
    const int bands = 6;
    for (int i = 0; i < bands; ++i) {
        std::vector<V2> prof;
        // Four points span three steps of 10 degrees, so a band covers 30 degrees: band 0 runs
        // from -90 to -60. A band's last point is the next one's first, which closes the seam.
        for (int k = 0; k <= 3; ++k) {
            double a = Rad(-90 + 180.0 * (i * 3 + k) / (bands * 3));
            double r = 0.55 * std::cos(a);
            // At the poles the cosine of 90 degrees comes out as a tiny number rather than zero,
            // so the radius is set to exactly 0 there.
            prof.push_back({(i == 0 && k == 0) || (i == bands - 1 && k == 3) ? 0.0 : r, 0.55 * std::sin(a)});
        }
        m["ball"].Add(i % 2 ? stripe : shell, Lathe(prof, {12}));
    }
    m["spikes"].Add(spike, SpikeBall(14, 0.5, 1.0, 0.09, 6));
    m["core"].Add(core, Torus(0.58, 0.05, 24, 6));
    return m;
}

// Leviathan: an armoured orb with a turning ring and a great eye.
Model Sphere1() {
    Model m;
    m.Name = "sphere1";
    Material armour = Textured("armour", {0.95, 0.8, 0.6}, "hullplate.bmp", 2.5);
    Material plate = Smooth("plate", {0.45, 0.35, 0.3});
    Material ring = Smooth("ring", {0.75, 0.72, 0.7});
    Material knob = Smooth("knob", {0.3, 0.3, 0.33});
    Material eye = Glow("eye", {1.0, 0.15, 0.1});
    Material iris = Smooth("iris", Black);
    Material port = Glow("port", Cyan);

    m["orb"].Add(armour, Sphere(0.72, 14, 8));
    // Raised armour bands over the poles.
    m["orb"].Add(plate, Torus(0.72, 0.05, 18, 4).Apply(RotX(90)));
    // One band lies in the xy plane and the other in the yz plane, so they cross at the top and
    // bottom poles. The two short cylinders that follow cover the crossings.
    m["orb"].Add(plate, Torus(0.72, 0.05, 18, 4).Apply(RotZ(90)));
    m["orb"].Add(plate, Cylinder(0.2, 0.66, 0.8, 10));
    m["orb"].Add(plate, Cylinder(0.2, -0.8, -0.66, 10));
    Mesh r = Torus(0.95, 0.05, 24, 5);
    m["ring"].Add(ring, r);
    m["ring"].Add(knob, Around(BoxAt({0.95, 0, 0}, {0.06, 0.09, 0.08}), 8));
    // Spokes run from 0.7, inside the orb's 0.72, to 0.93, inside the ring's tube. Starting at 45
    // degrees, they meet every second one of the eight knobs.
    m["ring"].Add(ring, Around(Box({0.7, -0.02, -0.02}, {0.93, 0.02, 0.02}), 4, 45));
    // RotX(-90) turns +y to -z, so the black disc faces the player with its front at z -0.72. The
    // eye's sphere is about 0.196 wide in radius there, which leaves a dark rim out to 0.26.
    m["eye"].Add(iris, Cylinder(0.26, 0.62, 0.72, 16).Apply(RotX(-90)));
    m["eye"].Add(eye, Sphere(0.2, 10, 5).Apply(Translate({0, 0, -0.68})));
    for (int i = 0; i < 4; ++i) {
        double a = Rad(45 + 90.0 * i);
        // The centre lies sqrt(0.25 + 0.25), about 0.707, from the middle of the orb, just under
        // its 0.72 surface, so the outer part of the gem shows.
        m["ports"].Add(port, Gem({0.5 * std::cos(a), 0.5 * std::sin(a), -0.5}, 0.08));
    }
    return m;
}

// Erratics: an insect with beating wings.
Model Fly1() {
    Model m;
    m.Name = "fly1";
    Material skin = Textured("skin", {1.0, 1.0, 0.55}, "alienskin.bmp", 3);
    Material shell = Smooth("shell", {0.25, 0.3, 0.1});
    Material eye = Glow("eye", {1.0, 0.1, 0.05});
    Material leg = Smooth("leg", {0.12, 0.12, 0.1});
    Material wing = Glass("wing", {0.8, 0.9, 1.0}, 0.55);

    // The body parts overlap in z so that no gap opens: the head ends at -0.36, this one spans
    // -0.44 to 0, and the rear one begins at -0.07.
    m["body"].Add(skin, Ellipsoid({0, 0, -0.22}, {0.18, 0.16, 0.22}, 12, 6));
    m["body"].Add(skin, Ellipsoid({0, -0.02, 0.33}, {0.2, 0.17, 0.4}, 12, 7));
    m["body"].Add(shell, Sphere(0.16, 10, 5).Apply(Translate({0, 0.02, -0.52})));
    m["body"].Add(eye, Ellipsoid({0.1, 0.05, -0.6}, {0.08, 0.09, 0.07}, 8, 4));
    m["body"].Add(eye, Ellipsoid({-0.1, 0.05, -0.6}, {0.08, 0.09, 0.07}, 8, 4));
    for (double s : {-1.0, 1.0}) {
        m["body"].Add(
            leg, Pipe({{0.06 * s, 0.05, -0.62}, {0.18 * s, 0.3, -0.78}, {0.25 * s, 0.32, -0.95}}, 0.015, 4));
        for (int i = 0; i < 3; ++i) {
            // The legs splay: roots at z -0.32, -0.2 and -0.08 lead to feet at -0.37, -0.1 and
            // 0.17.
            double z = -0.32 + 0.12 * i;
            m["body"].Add(leg, Pipe({{0.12 * s, -0.08, z},
                                     {0.42 * s, -0.1, z - 0.1 + 0.1 * i},
                                     {0.5 * s, -0.38, z - 0.05 + 0.15 * i}},
                                    0.02, 4));
        }
    }
    Mesh w = Slab({{0.1, -0.34}, {0.55, -0.3}, {0.98, -0.05}, {0.95, 0.2}, {0.6, 0.25}, {0.1, -0.12}}, 0.02)
                 .Apply(Translate({0, 0.12, 0}));
    // The vein is 0.03 thick against the wing's 0.02, so it stands out on both faces. It needs the
    // same lift of 0.12 as the wing.
    Mesh vein =
        Slab({{0.1, -0.26}, {0.96, 0.06}, {0.96, 0.09}, {0.1, -0.22}}, 0.03).Apply(Translate({0, 0.12, 0}));
    m["wingR"].Add(wing, w);
    m["wingR"].Add(leg, vein);
    // The hinge is on the wing's inner edge at x 0.1, at the height the slab was lifted to, and
    // close to the middle of the root.
    m["wingR"].Add(leg, PivotAt(w, {0.1, 0.12, -0.22}));
    m["wingL"].Add(wing, MirrorX(w));
    m["wingL"].Add(leg, MirrorX(vein));
    m["wingL"].Add(leg, MirrorX(PivotAt(w, {0.1, 0.12, -0.22})));
    return m;
}

} // namespace

// An entry holds the builder function itself, so no model is built here. The key repeats the name
// that the builder sets; keep the two equal.
void AddAliens(Catalogue& c) {
    c.push_back({"drone", Drone});
    c.push_back({"raider", Raider});
    c.push_back({"dart", Dart});
    c.push_back({"razor", Razor});
    c.push_back({"buzzsaw", Buzzsaw});
    c.push_back({"grinder", Grinder});
    c.push_back({"sphere1", Sphere1});
    c.push_back({"fly1", Fly1});
}

} // namespace mg
