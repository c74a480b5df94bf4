/*
 * Defines the stock materials, gathers meshes into named components, and turns a finished model
 * into VRML text. WriteVRML walks components and shapes in stored order and passes each shape to
 * WriteShape, which appends to one growing string. Corner normals come from CornerNormals for
 * smooth materials; texture coordinates come from the face itself or from PlanarUV. Repeated
 * values are merged on a grid of 1e-5, matching the five decimals that Num prints.
 */
#include "modelgen/Model.h"

#include <cstdio>
#include <map>

namespace mg {

Material Flat(const std::string& name, V3 colour) {
    Material m;
    m.Name = name;
    m.Diffuse = colour;
    return m;
}

Material Smooth(const std::string& name, V3 colour) {
    Material m = Flat(name, colour);
    m.Smooth = true;
    m.Specular = {0.6, 0.6, 0.6};
    m.Shininess = 0.6;
    return m;
}

// The scale multiplies a face's own coordinates as well as planar ones: at 4, a planar face one
// unit wide shows the texture four times.
Material Textured(const std::string& name, V3 tint, const std::string& texture, double scale, bool smooth) {
    Material m = Flat(name, tint);
    m.Texture = texture;
    m.TexScale = scale;
    m.Smooth = smooth;
    return m;
}

Material Glass(const std::string& name, V3 colour, double transparency) {
    Material m = Smooth(name, colour);
    m.Transparency = transparency;
    m.Specular = {1, 1, 1};
    m.Shininess = 0.9;
    return m;
}

Material Glow(const std::string& name, V3 colour) {
    Material m = Flat(name, colour);
    m.Emissive = colour;
    return m;
}

Component& Component::Add(const Material& m, const Mesh& g) {
    // Shapes match by material name alone. A mesh that comes with a name already present takes the
    // first material's settings, so different looks within one component need different names.
    for (Shape& s : Shapes)
        if (s.M.Name == m.Name) {
            s.G.Append(g);
            return *this;
        }
    Shapes.push_back({m, g});
    return *this;
}

// The reference points into a vector, so a later call that makes a component can leave it
// dangling; look the component up again.
Component& Model::operator[](const std::string& name) {
    for (Component& c : Components)
        if (c.Name == name) return c;
    Components.push_back({name, {}});
    return Components.back();
}

Model& Model::Apply(const Xform& x) {
    for (Component& c : Components)
        for (Shape& s : c.Shapes) s.G.Apply(x);
    return *this;
}

namespace {

// Numbers with '.' and no more digits than a model needs.
std::string Num(double v) {
    // Without this, a tiny negative value would print as -0.00000.
    if (std::fabs(v) < 5e-6) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the zero stripping above, so 100.00000 ends as 100 and not 1.
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// Keeps the first index of each distinct value.
template <class T, class Key> struct Pool {
    std::vector<T> Items;
    std::map<Key, int> Index;
    // The key alone decides equality; the result is the position in Items, which the index lists
    // refer to.
    int Add(const T& item, const Key& key) {
        auto it = Index.find(key);
        if (it != Index.end()) return it->second;
        Items.push_back(item);
        Index[key] = int(Items.size()) - 1;
        return int(Items.size()) - 1;
    }
};

using Key3 = std::array<long long, 3>;
Key3 Quant(V3 v) {
    return {std::llround(v.x * 1e5), std::llround(v.y * 1e5), std::llround(v.z * 1e5)};
}

// Per-corner normals: each corner averages the faces round its vertex whose
// normals lie within the crease angle of its own face's.
std::vector<std::vector<V3>> CornerNormals(const Mesh& g, double creaseDeg) {
    std::vector<V3> fn(g.F.size());
    std::vector<double> area(g.F.size());
    for (size_t f = 0; f < g.F.size(); ++f) {
        fn[f] = FaceNormal(g, g.F[f]);
        V3 n;
        const Face& face = g.F[f];
        // Summing the cross products of a triangle fan gives a vector twice as long as the
        // polygon's area, for non-convex flat polygons too.
        for (size_t i = 1; i + 1 < face.V.size(); ++i)
            n = n + Cross(g.P[size_t(face.V[i])] - g.P[size_t(face.V[0])],
                          g.P[size_t(face.V[i + 1])] - g.P[size_t(face.V[0])]);
        area[f] = Len(n) / 2;
    }
    // Faces round each vertex position (vertices at the same place count as one).
    std::map<Key3, std::vector<size_t>> around;
    // Keyed by position, so faces on separate vertices at one place, as along a seam, still blend.
    for (size_t f = 0; f < g.F.size(); ++f)
        for (int v : g.F[f].V) around[Quant(g.P[size_t(v)])].push_back(f);
    // At 50 degrees the limit is about 0.643: box sides at right angles give 0 and stay sharp,
    // while neighbours 22.5 degrees apart give 0.924 and blend.
    const double cosCrease = std::cos(Rad(creaseDeg));
    std::vector<std::vector<V3>> out(g.F.size());
    for (size_t f = 0; f < g.F.size(); ++f) {
        for (int v : g.F[f].V) {
            V3 sum;
            if (Len(fn[f]) > 0)
                for (size_t o : around[Quant(g.P[size_t(v)])])
                    if (Len(fn[o]) > 0 && Dot(fn[o], fn[f]) >= cosCrease)
                        sum = sum + fn[o] * (area[o] + 1e-9);
            // The fallbacks still give a degenerate face one unit normal per corner, so normal and
            // coordinate indices stay in step.
            out[f].push_back(Len(sum) > 0 ? Unit(sum) : (Len(fn[f]) > 0 ? fn[f] : V3{0, 1, 0}));
        }
    }
    return out;
}

// Planar texture coordinates for a face that has none: the face is projected
// along its strongest normal axis.
std::vector<V2> PlanarUV(const Mesh& g, const Face& f) {
    V3 n = FaceNormal(g, f);
    double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    std::vector<V2> uv;
    // The signs keep the image unmirrored from outside: a viewer facing a +x side has -z on the
    // right, so u is -z. Equal components go to x first, then y.
    for (int v : f.V) {
        V3 p = g.P[size_t(v)];
        if (ax >= ay && ax >= az)
            uv.push_back({p.z * (n.x > 0 ? -1 : 1), p.y});
        else if (ay >= az)
            uv.push_back({p.x, p.z * (n.y > 0 ? -1 : 1)});
        else
            uv.push_back({p.x * (n.z > 0 ? 1 : -1), p.y});
    }
    return uv;
}

void WriteShape(std::string& out, const Shape& s, const std::string& materialName) {
    const Mesh& g = s.G;
    const Material& m = s.M;
    out += "    Shape {\n      appearance Appearance {\n";
    out += "        material DEF " + materialName + " Material {\n";
    out += "          ambientIntensity 0.2\n";
    out +=
        "          diffuseColor " + Num(m.Diffuse.x) + " " + Num(m.Diffuse.y) + " " + Num(m.Diffuse.z) + "\n";
    out += "          emissiveColor " + Num(m.Emissive.x) + " " + Num(m.Emissive.y) + " " +
           Num(m.Emissive.z) + "\n";
    out += "          specularColor " + Num(m.Specular.x) + " " + Num(m.Specular.y) + " " +
           Num(m.Specular.z) + "\n";
    out += "          shininess " + Num(m.Shininess) + "\n";
    out += "          transparency " + Num(m.Transparency) + "\n";
    out += "        }\n";
    if (!m.Texture.empty())
        out += "        texture ImageTexture { url \"" + m.Texture + "\" repeatS TRUE repeatT TRUE }\n";
    out += "      }\n      geometry IndexedFaceSet {\n";

    // Points are written unpooled and in order, because the faces' vertex indices refer to these
    // positions directly.
    out += "        coord Coordinate { point [\n";
    for (const V3& p : g.P) out += "          " + Num(p.x) + " " + Num(p.y) + " " + Num(p.z) + ",\n";
    out += "        ] }\n";

    // Corner lists, pooled.
    Pool<V2, std::array<long long, 2>> uvs;
    Pool<V3, Key3> normals;
    std::vector<std::vector<int>> uvIndex(g.F.size()), nIndex(g.F.size());
    std::vector<std::vector<V3>> cn;
    if (m.Smooth) cn = CornerNormals(g, 50);
    for (size_t f = 0; f < g.F.size(); ++f) {
        const Face& face = g.F[f];
        // A face's own coordinates count only when there is one per corner; otherwise the
        // projection replaces them whole.
        std::vector<V2> uv = face.UV.size() == face.V.size() ? face.UV : PlanarUV(g, face);
        for (size_t k = 0; k < face.V.size(); ++k) {
            V2 t{uv[k].x * m.TexScale, uv[k].y * m.TexScale};
            uvIndex[f].push_back(uvs.Add(t, {std::llround(t.x * 1e5), std::llround(t.y * 1e5)}));
            if (m.Smooth) nIndex[f].push_back(normals.Add(cn[f][k], Quant(cn[f][k])));
        }
    }
    if (m.Smooth) {
        out += "        normal Normal { vector [\n";
        for (const V3& n : normals.Items)
            out += "          " + Num(n.x) + " " + Num(n.y) + " " + Num(n.z) + ",\n";
        out += "        ] }\n";
    }
    out += "        texCoord TextureCoordinate { point [\n";
    for (const V2& t : uvs.Items) out += "          " + Num(t.x) + " " + Num(t.y) + ",\n";
    out += "        ] }\n";

    // The index lists share this face and corner order, so entries at the same place belong to the
    // same corner. Corners 4, 5, 6 become 4 5 6 -1, where -1 ends the face.
    auto indexList = [&](const char* field, auto&& corner) {
        out += std::string("        ") + field + " [\n";
        for (size_t f = 0; f < g.F.size(); ++f) {
            out += "         ";
            for (size_t k = 0; k < g.F[f].V.size(); ++k) out += " " + std::to_string(corner(f, k));
            out += " -1\n";
        }
        out += "        ]\n";
    };
    indexList("coordIndex", [&](size_t f, size_t k) { return g.F[f].V[k]; });
    if (m.Smooth) indexList("normalIndex", [&](size_t f, size_t k) { return nIndex[f][k]; });
    indexList("texCoordIndex", [&](size_t f, size_t k) { return uvIndex[f][k]; });
    out += "      }\n    }\n";
}

} // namespace

std::string WriteVRML(const Model& model) {
    std::string out = "#VRML V2.0 utf8\n# Mirvolan model " + model.Name + ", made by modelgen.\n";
    // Counted across the whole model, because a material name can recur in several components and
    // the DEF names must differ: m1_ring, then m2_disc(SMOOTH).
    int materialNumber = 0;
    for (const Component& c : model.Components) {
        out += "DEF " + c.Name + " Transform {\n  children [\n";
        for (const Shape& s : c.Shapes) {
            std::string name = "m" + std::to_string(++materialNumber) + "_" + s.M.Name;
            if (s.M.Smooth) name += "(SMOOTH)";
            WriteShape(out, s, name);
        }
        out += "  ]\n}\n";
    }
    return out;
}

} // namespace mg
