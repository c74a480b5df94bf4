// Loading a model from its file: the VRML road (scene, then materials and
// object tree), followed by the normalisation every model gets.
#include "assets/ACUtility.h"
#include "assets/TextureManager.h"
#include "assets/VRML.h"
#include "platform/Files.h"
#include "frame/Logger.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Text.h"

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace {

// Corner fields and material positions are 16-bit.
constexpr int32_t MaxIndex = 32767;

// Doubles beyond the Single range become infinities instead of undefined casts.
float ToSingle(double v) {
    if (v > FLT_MAX) return HUGE_VALF;
    if (v < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(v);
}

bool InRange(int32_t index, int32_t count) {
    return index >= 0 && index < count && index <= MaxIndex;
}

struct TBox {
    std::array<float, 3> Min{1e38f, 1e38f, 1e38f};
    std::array<float, 3> Max{-1e38f, -1e38f, -1e38f};
    void Widen(const TVertex3& v) {
        for (int a = 0; a < 3; ++a) {
            if (v[a] < Min[a]) Min[a] = v[a];
            if (v[a] > Max[a]) Max[a] = v[a];
        }
    }
};

bool HasPolygons(const TACObject* o) {
    if (!o) return false;
    if (o->SurfaceCount() > 0) return true;
    for (const auto& kid : o->Kids)
        if (HasPolygons(kid.get())) return true;
    return false;
}

std::string FilePart(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The material of a shape, appended to the model's list; its 1-based position.
int16_t ConvertMaterial(TMesh& mesh, const TVRMLMaterialNode& vm, const TVRMLImageTextureNode* texture) {
    auto m = std::make_unique<TACMaterial>();
    m->Name = vm.Name;
    for (int i = 0; i < 3; ++i) {
        m->DrawColour[i] = ToSingle(vm.DiffuseColor[i]);
        m->Emissive[i] = ToSingle(vm.EmissiveColor[i]);
        m->Specular[i] = ToSingle(vm.SpecularColor[i]);
    }
    m->DrawColour[3] = m->Emissive[3] = m->Specular[3] = 1.0f;
    m->Shininess = ToSingle(vm.Shininess);
    m->Alpha = ToSingle(1.0 - vm.Transparency);
    m->HasTexture = 0;
    if (texture) {
        m->TextureFile = FilePart(texture->Url);
        m->RepeatS = texture->RepeatS;
        m->RepeatT = texture->RepeatT;
        TTextureManager* tm = mesh.TextureManager;
        // A "(GM)" picture is its own alpha mask.
        if (m->TextureFile.find("(GM)") != std::string::npos)
            m->Texture = tm ? tm->LoadTexture(m->TextureFile, m->TextureFile, m->TextureFile, 1, 0) : nullptr;
        else
            m->Texture = tm ? tm->LoadTexture(m->TextureFile, m->TextureFile, "", 0, 0) : nullptr;
        if (m->Texture)
            m->HasTexture = 1;
        else
            LoggerWin().Log("Texture \"" + m->TextureFile + "\" could not be loaded.", 1);
    }
    if (mesh.Materials.size() >= static_cast<size_t>(MaxIndex))
        throw std::runtime_error("VRML model " + mesh.Name + " has more than 32767 materials");
    mesh.Materials.push_back(std::move(m));
    return static_cast<int16_t>(mesh.Materials.size());
}

// The polygons of a face set. Every corner index is checked against its list
// here, so that nothing downstream reads outside one: a polygon with a corner
// outside the vertices, or outside a non-empty normal or texture-coordinate
// list, or with more corners than a polygon can count, is dropped. Returns the
// number dropped.
int32_t ConvertPolygons(const TVRMLIndexedFaceSetNode& f, int16_t material, TACObject& o) {
    const TIntArray& ci = f.CoordIndex;
    const int32_t vertexCount = o.VertexCount(), normalCount = o.NormalCount(), texCount = o.TexCoordCount();
    std::vector<TACSurface> polygons;
    std::vector<uint8_t> bad;
    size_t runStart = 0;
    for (size_t i = 0; i < ci.size(); ++i) {
        if (ci[i] != -1) continue;
        TACSurface s;
        s.Material = material;
        bool ok = i - runStart <= static_cast<size_t>(MaxIndex);
        if (ok) {
            s.Refs.reserve(i - runStart);
            for (size_t k = runStart; k < i; ++k) {
                int32_t v = ci[k];
                int32_t t = k < f.TexCoordIndex.size() ? f.TexCoordIndex[k] : 0;
                // Without a normal index the coordinate index picks the normal too.
                int32_t n = f.NormalPerVertex ? (k < f.NormalIndex.size() ? f.NormalIndex[k] : v) : 0;
                // An empty list has nothing to point at: its index is 0 and never read.
                if (texCount == 0) t = 0;
                if (normalCount == 0) n = 0;
                if (!InRange(v, vertexCount) || (texCount > 0 && !InRange(t, texCount)) ||
                    (normalCount > 0 && !InRange(n, normalCount)))
                    ok = false;
                TACRef r;
                r.Vertex = static_cast<int16_t>(ok ? v : 0);
                r.TexCoord = static_cast<int16_t>(ok ? t : 0);
                r.Normal = static_cast<int16_t>(ok ? n : 0);
                r.Colour = 0;
                s.Refs.push_back(r);
            }
        }
        polygons.push_back(std::move(s));
        bad.push_back(ok ? 0 : 1);
        runStart = i + 1;
    }

    // Corner colours: the colour runs are laid over the polygons; entries past
    // the last polygon or past a polygon's corners have nowhere to go.
    const TIntArray& col = f.ColorIndex;
    const int32_t colourCount = o.ColourCount();
    size_t pj = 0, cj = 0;
    for (size_t k = 0; k < col.size() && pj < polygons.size(); ++k) {
        int32_t e = col[k];
        if (cj < polygons[pj].Refs.size())
            polygons[pj].Refs[cj].Colour =
                static_cast<int16_t>(e >= -1 && e < colourCount && e < MaxIndex ? e + 1 : 0);
        ++cj;
        if (k + 1 < col.size() && col[k + 1] == -1) {
            ++k;
            ++pj;
            cj = 0;
        }
    }

    int32_t dropped = 0;
    o.Surfaces.reserve(polygons.size());
    for (size_t j = 0; j < polygons.size(); ++j) {
        if (bad[j])
            ++dropped;
        else
            o.Surfaces.push_back(std::move(polygons[j]));
    }
    return dropped;
}

void ConvertShape(TMesh& mesh, const TVRMLShapeNode& shape, TACObject& o, TBox& componentBox) {
    int16_t material = 0;
    const TVRMLMaterialNode* vm = shape.Appearance ? shape.Appearance->Material : nullptr;
    if (vm) material = ConvertMaterial(mesh, *vm, shape.Appearance->Texture);

    const TVRMLIndexedFaceSetNode* f = shape.Geometry;
    if (!f) {
        platform::Notifier().Notice("Mirvolan", "VRML object " + mesh.Name + " is not compatible.");
        return;
    }
    if (f->CoordNode) {
        o.Vertices = std::make_shared<std::vector<TVertex3>>();
        o.Vertices->reserve(f->CoordNode->Point.size());
        for (const auto& p : f->CoordNode->Point) {
            TVertex3 v{ToSingle(p[0]), ToSingle(p[1]), ToSingle(p[2])};
            mesh.WidenBox(v[0], v[1], v[2]);
            componentBox.Widen(v);
            o.Vertices->push_back(v);
        }
    }
    if (f->NormalNode) {
        // Negated: our face normals point to the side the corners run clockwise from.
        o.Normals = std::make_shared<std::vector<TVertex3>>();
        o.Normals->reserve(f->NormalNode->Vector.size());
        for (const auto& n : f->NormalNode->Vector)
            o.Normals->push_back({-ToSingle(n[0]), -ToSingle(n[1]), -ToSingle(n[2])});
    }
    o.Smooth = vm && vm->Name.find("(SMOOTH)") != std::string::npos ? 1 : 0;
    if (f->TexCoordNode) {
        o.TexCoords = std::make_shared<std::vector<TVertex3>>();
        o.TexCoords->reserve(f->TexCoordNode->Point.size());
        for (const auto& t : f->TexCoordNode->Point)
            o.TexCoords->push_back({ToSingle(t[0]), ToSingle(t[1]), 0.0f});
    }
    if (f->ColorNode) {
        o.Colours = std::make_shared<std::vector<TVertex3>>();
        o.Colours->reserve(f->ColorNode->Color.size());
        for (const auto& c : f->ColorNode->Color)
            o.Colours->push_back({ToSingle(c[0]), ToSingle(c[1]), ToSingle(c[2])});
    }
    if (int32_t dropped = ConvertPolygons(*f, material, o))
        LoggerWin().Log(
            platform::Format("VRML object %s: %d polygons with corners outside their lists were dropped.",
                             mesh.Name.c_str(), dropped),
            1);
}

} // namespace

std::unique_ptr<TMesh> TMesh::Create(TTextureManager* textureManager, uint8_t IsVRML,
                                     const std::string& FileName) {
    auto mesh = std::make_unique<TMesh>(textureManager);
    const std::string shown = platform::ShownPath(FileName);
    const platform::TLogFileScope file(shown);
    {
        // A file can raise one notice hundreds of times: each kind comes once.
        platform::TNoticeBatch notices(shown);
        if (IsVRML == 0)
            mesh->LoadAC3D(FileName);
        else
            mesh->LoadVRML(FileName);
    }
    // Nothing to draw is no error of the reader (it skips what it does not
    // know), but the sprite built on it will be: name the file here.
    if (!HasPolygons(mesh->Root.get()))
        LoggerWin().Log("Model file \"" + shown + "\" holds no polygons the game can draw.", 1);
    mesh->Normalise();
    return mesh;
}

void TMesh::LoadVRML(const std::string& FileName) {
    TVRMLScene scene(FileName);
    BuildFromVRML(&scene);
}

void TMesh::BuildFromVRML(const TVRMLScene* Scene) {
    if (!Scene) return;
    Name = platform::UpperCase(Scene->Name);
    Root = std::make_unique<TACObject>(this);
    Root->Slot = -1;
    int32_t k = 1;
    for (TVRMLBaseNode* node : Scene->TopLevel) {
        auto* transform = dynamic_cast<TVRMLTransformNode*>(node);
        if (!transform) continue; // a shape outside any component is not part of the model
        TACObject* c = Root->AddKid(std::make_unique<TACObject>(this));
        c->Name = transform->Name;
        c->IsDatum = transform->Name.find("_DATUM") != std::string::npos ? 1 : 0;
        c->Slot = k++;
        TBox box;
        if (transform->Children) {
            for (TVRMLBaseNode* entry : *transform->Children) {
                auto o = std::make_unique<TACObject>(this);
                o->Slot = -1;
                if (auto* shape = dynamic_cast<TVRMLShapeNode*>(entry)) ConvertShape(*this, *shape, *o, box);
                c->AddKid(std::move(o));
            }
        }
        // The component turns about the middle of its own box.
        for (int a = 0; a < 3; ++a) c->Centre[a] = (box.Min[a] + box.Max[a]) / 2;
        for (auto& kid : c->Kids) {
            if (!kid->Vertices) continue;
            for (TVertex3& v : *kid->Vertices)
                for (int a = 0; a < 3; ++a) v[a] -= c->Centre[a];
        }
    }
}
