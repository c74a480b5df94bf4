#pragma once
// Small models built in code for the drawing tests: components holding flat
// quads, with materials of plain colours.
#include "assets/ACUtility.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace testmodels {

// Appends a polygon with the given corners (in order) to the object, each corner
// a new vertex; answers the polygon's index.
inline size_t AddPolygon(TACObject& object, const std::vector<TVertex3>& corners, int16_t material) {
    if (!object.Vertices) object.Vertices = std::make_shared<std::vector<TVertex3>>();
    TACSurface surface;
    surface.Material = material;
    for (const TVertex3& v : corners) {
        TACRef ref;
        ref.Vertex = static_cast<int16_t>(object.Vertices->size());
        ref.Normal = ref.Vertex;
        ref.TexCoord = ref.Vertex;
        object.Vertices->push_back(v);
        surface.Refs.push_back(ref);
    }
    object.Surfaces.push_back(surface);
    SetSurfaceNormal(object, object.Surfaces.back());
    return object.Surfaces.size() - 1;
}

// An axis-aligned rectangle in the plane z = Z, corners anticlockwise seen from +z.
inline size_t AddRectXY(TACObject& object, float x0, float y0, float x1, float y1, int16_t material,
                        float z = 0) {
    return AddPolygon(object, {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}, material);
}

// An axis-aligned rectangle in the plane y = Y, corners anticlockwise seen from
// above by the game's camera (which looks along +z with +x to its left).
inline size_t AddRectXZ(TACObject& object, float x0, float z0, float x1, float z1, int16_t material,
                        float y = 0) {
    return AddPolygon(object, {{x1, y, z0}, {x0, y, z0}, {x0, y, z1}, {x1, y, z1}}, material);
}

inline std::unique_ptr<TACMaterial> Material(float r, float g, float b, float alpha = 1) {
    auto m = std::make_unique<TACMaterial>();
    m->DrawColour = {r, g, b, 1};
    m->RgbColour = m->DrawColour;
    m->Alpha = alpha;
    return m;
}

// A model with an empty root (Slot -1, as the VRML conversion makes it), a
// whole-sprite scale of 1 and the given materials.
inline std::unique_ptr<TMesh> EmptyModel(std::vector<std::unique_ptr<TACMaterial>> materials = {}) {
    auto mesh = std::make_unique<TMesh>(nullptr);
    mesh->Name = "TEST";
    mesh->Materials = std::move(materials);
    mesh->Root = std::make_unique<TACObject>(mesh.get());
    mesh->Root->Slot = -1;
    mesh->DefaultScale = {1, 1, 1};
    mesh->MinX = mesh->MinY = mesh->MinZ = -1;
    mesh->MaxX = mesh->MaxY = mesh->MaxZ = 1;
    return mesh;
}

// Appends a component (a kid of the root) with the given slot; answers it.
inline TACObject* AddComponent(TMesh& mesh, const std::string& name, int32_t slot) {
    auto kid = std::make_unique<TACObject>(&mesh);
    kid->Name = name;
    kid->Slot = slot;
    return mesh.Root->AddKid(std::move(kid));
}

} // namespace testmodels
