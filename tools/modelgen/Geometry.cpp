/*
 * Builds the polygon meshes that models are assembled from, along with the transforms that place
 * them. Extrude, Lathe, Loft and Pipe lay down points and index them into faces; the simpler
 * solids feed these a chosen profile or outline, then turn or move the result. Faces run
 * counter-clockwise seen from outside, and the code keeps to this by ordering outlines, by
 * reversing faces when a transform mirrors, and in Pipe by testing the signed volume. Texture
 * coordinates belong to face corners rather than points, so a seam can share points and still end
 * at its full u value.
 */
#include "modelgen/Geometry.h"

#include <algorithm>
#include <cstdint>

namespace mg {

// Takes in the matrix alone, as translation cannot mirror. Mesh::Apply reads the sign: MirrorX
// gives -1, while ToNoseX gives +1 and so leaves the winding as it is.
double Xform::Det() const {
    return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
           M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
           M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
}

// The right-hand transform acts first. Spike depends on this: Translate(b) * AlignY(d) turns the
// cone at the origin and then moves it, where the other order would swing it away from b.
Xform operator*(const Xform& a, const Xform& b) {
    Xform r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r.M[i][j] = 0;
            for (int k = 0; k < 3; ++k) r.M[i][j] += a.M[i][k] * b.M[k][j];
        }
    V3 bt = b.T;
    r.T = a.Apply(bt);
    return r;
}

Xform Translate(V3 t) {
    Xform x;
    x.T = t;
    return x;
}

Xform Scale(V3 s) {
    Xform x;
    x.M = {{{s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}}};
    return x;
}

// Positive angles are right-handed: RotX(90) takes +y to +z, RotY(90) takes +z to +x and RotZ(90)
// takes +x to +y.
Xform RotX(double deg) {
    double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
    Xform x;
    x.M = {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    return x;
}

Xform RotY(double deg) {
    double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
    Xform x;
    x.M = {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    return x;
}

Xform RotZ(double deg) {
    double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
    Xform x;
    x.M = {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    return x;
}

// Gives a rotation that carries +y onto dir, which need not be unit length but must not be zero.
// The spin about dir is whatever the helper yields, so it suits round parts. For dir (0, 1, 0) the
// result is the identity.
Xform AlignY(V3 dir) {
    V3 y = Unit(dir);
    // Any vector not parallel to y gives the other two axes.
    V3 helper = std::fabs(y.x) < 0.9 ? V3{1, 0, 0} : V3{0, 0, 1};
    // Taking z = helper x y and then x = y x z keeps the axes right-handed, so the determinant is
    // +1 and Apply does not reverse the faces.
    V3 z = Unit(Cross(helper, y));
    V3 x = Cross(y, z);
    Xform r;
    // Columns are the images of the x, y and z axes.
    r.M = {{{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}}};
    return r;
}

Mesh& Mesh::Append(const Mesh& other) {
    // Must be read before the insert, since the incoming faces count from their own zero. Appended
    // to a mesh of 8 points, face 0, 1, 2 becomes 8, 9, 10.
    int base = int(P.size());
    P.insert(P.end(), other.P.begin(), other.P.end());
    for (const Face& f : other.F) {
        Face g = f;
        for (int& v : g.V) v += base;
        F.push_back(std::move(g));
    }
    return *this;
}

Mesh& Mesh::Apply(const Xform& x) {
    for (V3& p : P) p = x.Apply(p);
    if (x.Det() < 0)
        for (Face& f : F) {
            // A mirror turns each outline clockwise, so the order is reversed to keep faces
            // outward. UV is reversed in step so that each corner keeps its own coordinate.
            std::reverse(f.V.begin(), f.V.end());
            std::reverse(f.UV.begin(), f.UV.end());
        }
    return *this;
}

// Six times the signed volume, from a fan of triangles on each face joined to the origin. It is
// positive when a closed mesh faces outward, and a unit cube gives 6. On an open mesh the value
// depends on where the origin lies.
double Mesh::Volume6() const {
    double v = 0;
    for (const Face& f : F)
        for (size_t i = 1; i + 1 < f.V.size(); ++i)
            v += Dot(P[size_t(f.V[0])], Cross(P[size_t(f.V[i])], P[size_t(f.V[i + 1])]));
    return v;
}

// Counts points whether or not a face uses them. An empty mesh leaves lo at 1e30 and hi at -1e30,
// so lo > hi marks that case.
void Mesh::Bounds(V3& lo, V3& hi) const {
    lo = {1e30, 1e30, 1e30};
    hi = {-1e30, -1e30, -1e30};
    for (const V3& p : P) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}

// Sums over all edges (Newell's method) rather than crossing two of them, so a concave, slightly
// bent or collinear-cornered face still gets a sound normal. The sum's length is twice the area; a
// face with practically none, such as a PivotMark, returns the zero vector.
V3 FaceNormal(const Mesh& m, const Face& f) {
    V3 n;
    size_t k = f.V.size();
    for (size_t i = 0; i < k; ++i) {
        V3 a = m.P[size_t(f.V[i])], b = m.P[size_t(f.V[(i + 1) % k])];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    double l = Len(n);
    return l > 1e-12 ? n / l : V3{};
}

namespace {

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one.
double SignedArea(const std::vector<V2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const V2& u = p[i];
        const V2& w = p[(i + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return a / 2;
}

// Expects a counter-clockwise outline, which Extrude arranges first. Any right turn fails the
// test, while collinear points pass.
bool Convex(const std::vector<V2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        const V2 &a = p[i], &b = p[(i + 1) % n], &c = p[(i + 2) % n];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-12) return false;
    }
    return true;
}

// Strictly inside a counter-clockwise triangle. A point on an edge or corner does not count, so it
// does not stop EarClip from cutting that ear.
bool InTriangle(V2 p, V2 a, V2 b, V2 c) {
    auto side = [](V2 u, V2 v, V2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
    return side(a, b, p) > 1e-12 && side(b, c, p) > 1e-12 && side(c, a, p) > 1e-12;
}

// Triangles of a simple counter-clockwise polygon, as index triples.
std::vector<std::array<int, 3>> EarClip(const std::vector<V2>& p) {
    std::vector<int> idx(p.size());
    for (size_t i = 0; i < p.size(); ++i) idx[i] = int(i);
    std::vector<std::array<int, 3>> tris;
    size_t guard = 0;
    // Each pass cuts one ear, a left-turning corner with no other point inside its triangle, and a
    // pass that finds none ends the loop. A ten-point star takes 7 cuts plus the last three
    // points, giving 8 triangles.
    while (idx.size() > 3 && guard++ < 10000) {
        bool cut = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            V2 a = p[size_t(ia)], b = p[size_t(ib)], c = p[size_t(ic)];
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 1e-12) continue; // reflex
            bool empty = true;
            for (int j : idx)
                if (j != ia && j != ib && j != ic && InTriangle(p[size_t(j)], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            tris.push_back({ia, ib, ic});
            idx.erase(idx.begin() + long(i));
            cut = true;
            break;
        }
        if (!cut) break;
    }
    if (idx.size() == 3) tris.push_back({idx[0], idx[1], idx[2]});
    return tris;
}

} // namespace

// The corners may come in any order, since Extrude fixes both the outline's direction and the z
// order.
Mesh Box(V3 lo, V3 hi) {
    std::vector<V2> r = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    return Extrude(r, lo.z, hi.z);
}

// Turns a profile of (radius, height) points about the y axis. The profile must run
// counter-clockwise in that plane, up the outer wall with the axis on its left, or the faces point
// inward. v advances evenly per profile span, not by length: a capped cylinder has three spans, so
// its wall covers v from 1/3 to 2/3.
Mesh Lathe(const std::vector<V2>& profile, LatheOpts opts) {
    Mesh m;
    const int seg = std::max(3, opts.Seg);
    const size_t n = profile.size();
    // ring[i][j]: vertex of profile point i at step j (a pole has one vertex).
    std::vector<std::vector<int>> ring(n);
    for (size_t i = 0; i < n; ++i) {
        const V2& q = profile[i];
        if (std::fabs(q.x) < 1e-12) {
            // The one pole point is repeated for every step, so the face loop can index ring[i][j]
            // without a special case.
            ring[i].assign(size_t(seg), m.Add({0, q.y, 0}));
            continue;
        }
        for (int j = 0; j < seg; ++j) {
            double a = Rad(opts.Phase + 360.0 * j / seg);
            ring[i].push_back(m.Add({q.x * std::cos(a), q.y, q.x * std::sin(a)}));
        }
    }
    const size_t spans = opts.Closed ? n : n - 1;
    for (size_t i = 0; i < spans; ++i) {
        size_t k = (i + 1) % n;
        bool poleA = std::fabs(profile[i].x) < 1e-12, poleB = std::fabs(profile[k].x) < 1e-12;
        // A span lying along the axis sweeps out no surface.
        if (poleA && poleB) continue;
        double v0 = double(i) / double(spans), v1 = double(i + 1) / double(spans);
        for (int j = 0; j < seg; ++j) {
            size_t j1 = size_t((j + 1) % seg);
            double u0 = double(j) / seg, u1 = double(j + 1) / seg;
            int a = ring[i][size_t(j)], b = ring[k][size_t(j)], c = ring[k][j1], d = ring[i][j1];
            if (poleA)
                m.Poly({a, b, c}, {{(u0 + u1) / 2, v0}, {u0, v1}, {u1, v1}});
            else if (poleB)
                m.Poly({a, b, d}, {{u0, v0}, {(u0 + u1) / 2, v1}, {u1, v0}});
            else
                m.Poly({a, b, c, d}, {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
        }
    }
    return m;
}

Mesh Cylinder(double r, double y0, double y1, int seg, bool caps) {
    return Frustum(r, r, y0, y1, seg, caps);
}

// The cap points on the axis make the ends ordinary Lathe spans. Keep y0 below y1, or the faces
// turn inward.
Mesh Frustum(double r0, double r1, double y0, double y1, int seg, bool caps) {
    std::vector<V2> prof;
    if (caps) prof.push_back({0, y0});
    prof.push_back({r0, y0});
    prof.push_back({r1, y1});
    if (caps) prof.push_back({0, y1});
    return Lathe(prof, {seg});
}

Mesh Cone(double r, double y0, double y1, int seg) {
    return Lathe({{0, y0}, {r, y0}, {0, y1}}, {seg});
}

Mesh Spike(V3 b, V3 t, double r, int seg) {
    return Cone(r, 0, Len(t - b), seg).Apply(Translate(b) * AlignY(t - b));
}

Mesh SpikeBall(int count, double base, double tip, double r, int seg) {
    Mesh spikes;
    for (int i = 0; i < count; ++i) {
        // Heights sit at the middle of equal bands, so no spike lands on a pole: a count of 4
        // gives y = 0.75, 0.25, -0.25, -0.75. Turning by the golden angle, in radians, between
        // spikes spreads them evenly round the ball.
        double y = 1 - 2 * (i + 0.5) / count, ring = std::sqrt(1 - y * y), a = i * 2.39996;
        V3 d{ring * std::cos(a), y, ring * std::sin(a)};
        spikes.Append(Spike(d * base, d * tip, r, seg));
    }
    return spikes;
}

Mesh Sphere(double r, int seg, int rings) {
    std::vector<V2> prof;
    for (int i = 0; i <= rings; ++i) {
        double a = Rad(-90.0 + 180.0 * i / rings);
        // The ends are set to exactly zero because the cosine of 90 degrees comes out slightly
        // off, and Lathe must see a pole there. Sphere(r, 4, 2) thus has 6 points and 8 triangles.
        prof.push_back({i == 0 || i == rings ? 0.0 : r * std::cos(a), r * std::sin(a)});
    }
    return Lathe(prof, {seg});
}

Mesh Ellipsoid(V3 c, V3 rad, int seg, int rings) {
    return Sphere(1, seg, rings).Apply(Translate(c) * Scale(rad));
}

Mesh Torus(double R, double r, int seg, int sides) {
    std::vector<V2> prof;
    for (int i = 0; i < sides; ++i) {
        double a = Rad(360.0 * i / sides);
        prof.push_back({R + r * std::cos(a), r * std::sin(a)});
    }
    LatheOpts o;
    o.Seg = seg;
    // Joins the last profile point back to the first, so the tube's section has no seam gap. R
    // must exceed r to keep the section clear of the axis.
    o.Closed = true;
    return Lathe(prof, o);
}

Mesh Washer(double r0, double r1, double y0, double y1, int seg) {
    LatheOpts o;
    o.Seg = seg;
    o.Closed = true;
    // Inner wall down, bottom out, outer wall up, top in: a closed square section.
    return Lathe({{r0, y1}, {r0, y0}, {r1, y0}, {r1, y1}}, o);
}

// Accepts either outline direction and either z order. Points 0 to n-1 form the bottom and n to
// 2n-1 the top, shared by caps and sides. The caps are passed without texture coordinates.
Mesh Extrude(const std::vector<V2>& outlineIn, double z0, double z1) {
    std::vector<V2> outline = outlineIn;
    if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    if (z1 < z0) std::swap(z0, z1);
    Mesh m;
    const int n = int(outline.size());
    for (const V2& p : outline) m.Add({p.x, p.y, z0});
    for (const V2& p : outline) m.Add({p.x, p.y, z1});
    auto bottom = [&](int i) { return i; };
    auto top = [&](int i) { return n + i; };
    if (Convex(outline)) {
        std::vector<int> t, b;
        for (int i = 0; i < n; ++i) t.push_back(top(i));
        // Listed backwards so that the bottom cap faces -z.
        for (int i = n - 1; i >= 0; --i) b.push_back(bottom(i));
        m.Poly(t);
        m.Poly(b);
    } else {
        for (const auto& tri : EarClip(outline)) {
            m.Poly({top(tri[0]), top(tri[1]), top(tri[2])});
            m.Poly({bottom(tri[2]), bottom(tri[1]), bottom(tri[0])});
        }
    }
    double perimeter = 0;
    for (int i = 0; i < n; ++i) {
        const V2 &a = outline[size_t(i)], &b = outline[size_t((i + 1) % n)];
        double len = std::hypot(b.x - a.x, b.y - a.y);
        // u is distance along the outline and v is z, both in model units, so a texture keeps its
        // scale on sides of any length. A 2 by 1 box has u breaks at 0, 2, 3, 5 and 6.
        double u0 = perimeter, u1 = perimeter + len;
        perimeter = u1;
        int j = (i + 1) % n;
        m.Poly({bottom(i), bottom(j), top(j), top(i)}, {{u0, z0}, {u1, z0}, {u1, z1}, {u0, z1}});
    }
    return m;
}

// Skins a row of cross-sections, which must be in order of rising z for the faces to point
// outward. A section with zero width or height shrinks to a point that closes the body, and an end
// without one gets a flat cap. v steps evenly per section, whatever the z gaps.
Mesh Loft(const std::vector<Section>& s, int seg) {
    Mesh m;
    const size_t n = s.size();
    std::vector<std::vector<int>> ring(n);
    auto point = [&](const Section& q, double a) {
        double c = std::cos(a), sn = std::sin(a);
        // Superellipse exponent: n = 2 gives a plain ellipse and larger values square off the
        // corners. At 45 degrees n = 2.5 reaches 0.758 of the half-width, against 0.707 for the
        // ellipse.
        double e = 2.0 / q.n;
        double x = (c < 0 ? -1 : 1) * std::pow(std::fabs(c), e);
        double y = (sn < 0 ? -1 : 1) * std::pow(std::fabs(sn), e);
        return V3{q.cx + q.w * x, q.cy + q.h * y, q.z};
    };
    for (size_t i = 0; i < n; ++i) {
        if (s[i].w <= 0 || s[i].h <= 0) {
            ring[i].assign(size_t(seg), m.Add({s[i].cx, s[i].cy, s[i].z}));
            continue;
        }
        for (int j = 0; j < seg; ++j) ring[i].push_back(m.Add(point(s[i], 2 * Pi * j / seg)));
    }
    // Going round counter-clockwise seen from +z while stepping toward +z.
    for (size_t i = 0; i + 1 < n; ++i) {
        bool tipA = s[i].w <= 0 || s[i].h <= 0, tipB = s[i + 1].w <= 0 || s[i + 1].h <= 0;
        if (tipA && tipB) continue;
        double v0 = double(i) / double(n - 1), v1 = double(i + 1) / double(n - 1);
        for (int j = 0; j < seg; ++j) {
            size_t j1 = size_t((j + 1) % seg);
            double u0 = double(j) / seg, u1 = double(j + 1) / seg;
            int a = ring[i][size_t(j)], b = ring[i][j1], c = ring[i + 1][j1], d = ring[i + 1][size_t(j)];
            if (tipA)
                m.Poly({a, c, d}, {{u0, v0}, {u1, v1}, {u0, v1}});
            else if (tipB)
                m.Poly({a, b, c}, {{u0, v0}, {u1, v0}, {u0, v1}});
            else
                m.Poly({a, b, c, d}, {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
        }
    }
    // Caps where the ends are open.
    if (!(s.front().w <= 0 || s.front().h <= 0)) {
        std::vector<int> f(ring.front().rbegin(), ring.front().rend());
        m.Poly(f);
    }
    if (!(s.back().w <= 0 || s.back().h <= 0)) m.Poly(ring.back());
    return m;
}

// The path needs at least two points, with no repeated neighbours and no doubling straight back,
// since each direction is a normalised difference. v grows by 1 per path segment, so a texture
// repeats along the pipe.
Mesh Pipe(const std::vector<V3>& path, double r, int sides, bool caps) {
    Mesh m;
    const size_t n = path.size();
    std::vector<std::vector<int>> ring(n);
    // Frames carried along the path so that the tube does not twist.
    V3 t0 = Unit(path[1] - path[0]);
    V3 helper = std::fabs(t0.y) < 0.9 ? V3{0, 1, 0} : V3{1, 0, 0};
    V3 nrm = Unit(Cross(t0, helper));
    for (size_t i = 0; i < n; ++i) {
        V3 t;
        if (i == 0)
            t = Unit(path[1] - path[0]);
        else if (i + 1 == n)
            t = Unit(path[i] - path[i - 1]);
        else
            t = Unit(Unit(path[i] - path[i - 1]) + Unit(path[i + 1] - path[i]));
        // Carries the previous normal over, less its part along the new direction. Picking a fresh
        // normal at each point could turn one ring against the next and wring the tube.
        nrm = Unit(nrm - t * Dot(nrm, t));
        V3 bin = Cross(t, nrm);
        for (int j = 0; j < sides; ++j) {
            double a = 2 * Pi * j / sides;
            ring[i].push_back(m.Add(path[i] + (nrm * std::cos(a) + bin * std::sin(a)) * r));
        }
    }
    for (size_t i = 0; i + 1 < n; ++i)
        for (int j = 0; j < sides; ++j) {
            size_t j1 = size_t((j + 1) % sides);
            m.Poly({ring[i][size_t(j)], ring[i][j1], ring[i + 1][j1], ring[i + 1][size_t(j)]},
                   {{double(j) / sides, double(i)},
                    {double(j + 1) / sides, double(i)},
                    {double(j + 1) / sides, double(i + 1)},
                    {double(j) / sides, double(i + 1)}});
        }
    if (caps) {
        m.Poly(std::vector<int>(ring.front().rbegin(), ring.front().rend()));
        m.Poly(ring.back());
    }
    // The frame's handedness decides the winding; make it face outward.
    if (m.Volume6() < 0)
        for (Face& f : m.F) {
            std::reverse(f.V.begin(), f.V.end());
            std::reverse(f.UV.begin(), f.UV.end());
        }
    return m;
}

// Planform points are (x, z) pairs and t is the full thickness, centred on y = 0. A point at z =
// -0.42 becomes outline y 0.42, and the turn brings it back to z = -0.42.
Mesh Slab(const std::vector<V2>& planform, double t) {
    std::vector<V2> xy;
    for (const V2& p : planform) xy.push_back({p.x, -p.y});
    // The outline lies in x-y; turned so that its top cap faces +y and
    // outline y becomes -z, i.e. planform z.
    return Extrude(xy, -t / 2, t / 2).Apply(RotX(-90));
}

// A triangle with all corners at p: it has no area to draw, yet its points count in Bounds.
Mesh PivotMark(V3 p) {
    Mesh m;
    int a = m.Add(p), b = m.Add(p), c = m.Add(p);
    m.Poly({a, b, c});
    return m;
}

// Places a mark so that the bounds of part and mark together are centred on p, as Limb needs for
// its joints. Geometry added beyond those bounds shifts the centre again.
Mesh PivotAt(const Mesh& part, V3 p) {
    V3 lo, hi;
    part.Bounds(lo, hi);
    // Mirrors the farther end through p. With lo = -1, hi = 4 and p = 0 the mark goes to -4,
    // making the range -4 to 4.
    auto axis = [](double lo, double hi, double p) { return p - lo > hi - p ? 2 * p - lo : 2 * p - hi; };
    return PivotMark({axis(lo.x, hi.x, p.x), axis(lo.y, hi.y, p.y), axis(lo.z, hi.z, p.z)});
}

Mesh Marker(V3 p, double size) {
    return BoxAt(p, {size, size, size});
}

// Each tooth is nine tenths of half the pitch wide, and stands in from both flat faces by a tenth
// of the height.
Mesh Gear(double r, double tooth, double y0, double y1, int teeth) {
    Mesh m = Cylinder(r, y0, y1, teeth * 2);
    double w = Pi * r / teeth * 0.9;
    for (int i = 0; i < teeth; ++i) {
        // The root starts inside the rim, which leaves no gap against the flat-sided cylinder.
        // With r = 1 and tooth = 0.2 it runs from 0.94 to 1.2.
        Mesh t =
            Box({r - tooth * 0.3, y0 + (y1 - y0) * 0.1, -w / 2}, {r + tooth, y1 - (y1 - y0) * 0.1, w / 2});
        m.Append(t.Apply(RotY(360.0 * (i + 0.5) / teeth)));
    }
    return m;
}

std::vector<V2> RegularOutline(int n, double r, double a0) {
    std::vector<V2> p;
    for (int i = 0; i < n; ++i) {
        double a = Rad(a0 + 360.0 * i / n);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Gives 2n points, starting with an outer one at a0 degrees; n = 5 puts them 36 degrees apart.
// Deep notches make the outline concave, and Extrude then goes through EarClip.
std::vector<V2> StarOutline(int n, double rOuter, double rInner, double a0) {
    std::vector<V2> p;
    for (int i = 0; i < 2 * n; ++i) {
        double a = Rad(a0 + 180.0 * i / n);
        double r = i % 2 == 0 ? rOuter : rInner;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// A hash rather than a random generator: the same three arguments give the same value on every
// run, so models rebuild identically. Unsigned arithmetic makes the overflow well defined. Results
// run from -1, as for (0, 0, 0), to a hair above 1.
double Jitter(int a, int b, int salt) {
    uint32_t h = uint32_t(a) * 374761393u + uint32_t(b) * 668265263u + uint32_t(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return double(h & 0xFFFFFF) / double(0x7FFFFF) - 1.0;
}

} // namespace mg
