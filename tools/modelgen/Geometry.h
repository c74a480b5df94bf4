#pragma once
// The shapes our models are built from: polygon meshes made of parametric
// parts (boxes, lathes, lofts, extrusions, tori) that can be moved, turned,
// mirrored and merged. Every face runs counter-clockwise seen from outside,
// which is the winding the game draws as front faces.
#include <array>
#include <cmath>
#include <vector>

namespace mg {

constexpr double Pi = 3.14159265358979323846;
inline double Rad(double deg) {
    return deg * Pi / 180.0;
}

struct V3 {
    double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator-(V3 a) {
    return {-a.x, -a.y, -a.z};
}
inline V3 operator*(V3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline V3 operator*(double s, V3 a) {
    return a * s;
}
inline V3 operator/(V3 a, double s) {
    return {a.x / s, a.y / s, a.z / s};
}
inline double Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Len(V3 a) {
    return std::sqrt(Dot(a, a));
}
inline V3 Unit(V3 a) {
    double l = Len(a);
    return l > 0 ? a / l : V3{0, 1, 0};
}
inline V3 Lerp(V3 a, V3 b, double t) {
    return a + (b - a) * t;
}

struct V2 {
    double x = 0, y = 0;
};

// An affine map: 3 x 3 matrix (rows) and a translation.
struct Xform {
    std::array<std::array<double, 3>, 3> M{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    V3 T;
    V3 Apply(V3 p) const {
        return {M[0][0] * p.x + M[0][1] * p.y + M[0][2] * p.z + T.x,
                M[1][0] * p.x + M[1][1] * p.y + M[1][2] * p.z + T.y,
                M[2][0] * p.x + M[2][1] * p.y + M[2][2] * p.z + T.z};
    }
    double Det() const;
};
// a * b applies b first.
Xform operator*(const Xform& a, const Xform& b);
Xform Translate(V3 t);
Xform Scale(V3 s);
inline Xform Scale(double s) {
    return Scale({s, s, s});
}
Xform RotX(double deg);
Xform RotY(double deg);
Xform RotZ(double deg);
// Turns the +y axis onto dir (the parts below are mostly built along y).
Xform AlignY(V3 dir);

// A polygon: corner vertex indices and one texture coordinate per corner.
struct Face {
    std::vector<int> V;
    std::vector<V2> UV;
};

struct Mesh {
    std::vector<V3> P;
    std::vector<Face> F;

    int Add(V3 p) {
        P.push_back(p);
        return int(P.size()) - 1;
    }
    // A face with planar texture coordinates worked out at writing time.
    void Poly(std::vector<int> v) { F.push_back({std::move(v), {}}); }
    void Poly(std::vector<int> v, std::vector<V2> uv) { F.push_back({std::move(v), std::move(uv)}); }
    Mesh& Append(const Mesh& other);
    // Moves every vertex; a mirroring map also reverses every face, so that
    // faces keep running counter-clockwise seen from outside.
    Mesh& Apply(const Xform& x);
    Mesh Moved(const Xform& x) const {
        Mesh m = *this;
        m.Apply(x);
        return m;
    }
    // Six times the signed volume enclosed; positive for a closed part whose
    // faces run the right way.
    double Volume6() const;
    void Bounds(V3& lo, V3& hi) const;
};

// Unit normal of a polygon by Newell's method; (0, 0, 0) for a degenerate one.
V3 FaceNormal(const Mesh& m, const Face& f);

// ---------------------------------------------------------------- parts

// An axis-aligned box.
Mesh Box(V3 lo, V3 hi);
inline Mesh BoxAt(V3 centre, V3 half) {
    return Box(centre - half, centre + half);
}

// A profile of (radius, height) points turned about the y axis in seg steps
// from angle a0 to a1 (degrees, measured from +x toward -z... see Lathe).
// A point of radius 0 becomes one pole vertex. Closed joins the last profile
// point back to the first (a torus).
struct LatheOpts {
    int Seg = 16;
    bool Closed = false;
    double Phase = 0; // degrees added to every angle
};
Mesh Lathe(const std::vector<V2>& profile, LatheOpts opts = {});

Mesh Cylinder(double r, double y0, double y1, int seg = 16, bool caps = true);
Mesh Frustum(double r0, double r1, double y0, double y1, int seg = 16, bool caps = true);
Mesh Cone(double r, double y0, double y1, int seg = 16);
// A cone from base centre b (radius r) to tip t.
Mesh Spike(V3 b, V3 t, double r, int seg = 6);
// Count spikes pointing out of the centre, spread evenly over the sphere by a
// golden-angle spiral, each from radius base out to radius tip.
Mesh SpikeBall(int count, double base, double tip, double r, int seg = 6);
Mesh Sphere(double r, int seg = 16, int rings = 8);
// A sphere of radius 1 scaled by rad on each axis, centred at c.
Mesh Ellipsoid(V3 c, V3 rad, int seg = 16, int rings = 8);
// Tube of radius r about a circle of radius R in the x-z plane.
Mesh Torus(double R, double r, int seg = 16, int sides = 8);
// A flat ring (washer) in the x-z plane at height y, facing up, and its twin facing down when thick.
Mesh Washer(double r0, double r1, double y0, double y1, int seg = 16);

// A polygon in the x-y plane (counter-clockwise seen from +z) pushed from z0 to z1.
// Non-convex caps are cut into triangles.
Mesh Extrude(const std::vector<V2>& outline, double z0, double z1);

// Cross-sections along z: each a superellipse centred at (cx, cy) of half
// width w (x) and half height h (y) with exponent n (2 an ellipse, large a
// rounded box). A section of zero size is one point: a nose or a tail tip.
struct Section {
    double z, cx, cy, w, h, n = 2;
};
Mesh Loft(const std::vector<Section>& sections, int seg = 16);

// A tube through points along a path (a pipe with a bend), round of radius r.
Mesh Pipe(const std::vector<V3>& path, double r, int sides = 8, bool caps = true);

// A wing or fin: planform in the x-z plane (counter-clockwise seen from +y)
// with thickness t about y = 0, its edges thinned toward the outline.
Mesh Slab(const std::vector<V2>& planform, double t);

// A triangle whose three corners coincide: draws nothing, but widens its
// component's box so that the component turns about a chosen point.
Mesh PivotMark(V3 p);
// The mark that, added to a component holding part, puts the centre of the
// component's box (and so its turning point) at p.
Mesh PivotAt(const Mesh& part, V3 p);
// A tiny solid marker for datum components.
Mesh Marker(V3 p, double size = 0.01);

// A gear lying in the x-z plane: a disc of radius r with teeth out to r + tooth.
Mesh Gear(double r, double tooth, double y0, double y1, int teeth);

// A regular polygon outline (counter-clockwise), first corner at angle a0.
std::vector<V2> RegularOutline(int n, double r, double a0 = 90);
// A star outline with n points.
std::vector<V2> StarOutline(int n, double rOuter, double rInner, double a0 = 90);

// Deterministic noise in [-1, 1] for jittered rocks and crystals.
double Jitter(int a, int b, int salt);

} // namespace mg
