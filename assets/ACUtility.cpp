/*
 * Holds the operations on a loaded model tree: walking, searching, scaling and copying it, and
 * computing face normals. Readers fill a TMesh and widen its box for each vertex; Normalise then
 * turns that box into one scale factor, applies it down the tree and finishes with the normals.
 * Copies made afterwards have their own objects, polygons and materials but point at the same
 * vertex arrays. Scaling therefore belongs before copying, since a later Transform would show in
 * every copy.
 */
#include "assets/ACUtility.h"

#include <cmath>

TACObject* TACObject::AddKid(std::unique_ptr<TACObject> kid) {
    Kids.push_back(std::move(kid));
    return Kids.back().get();
}

void TACObject::ForEachSurface(const SurfaceCallback& callback) {
    for (TACSurface& s : Surfaces) callback(*this, s);
    for (auto& kid : Kids) kid->ForEachSurface(callback);
}

TACObject* TACObject::FindObject(const std::string& name) {
    // Direct kids first, then each kid's subtree in order.
    for (auto& kid : Kids)
        if (kid->Name == name) return kid.get();
    for (auto& kid : Kids)
        if (TACObject* found = kid->FindObject(name)) return found;
    return nullptr;
}

// Recurses with the same arguments, so all objects are treated as lying in one coordinate frame.
// Centre is scaled but not shifted by the offset.
void TACObject::Transform(float offsetX, float offsetY, float offsetZ, float scaleX, float scaleY, float scaleZ) {
    if (Vertices) {
        for (TVertex3& v : *Vertices) {
            v[0] = (v[0] - offsetX) * scaleX;
            v[1] = (v[1] - offsetY) * scaleY;
            v[2] = (v[2] - offsetZ) * scaleZ;
        }
    }
    Centre[0] *= scaleX;
    Centre[1] *= scaleY;
    Centre[2] *= scaleZ;
    for (auto& kid : Kids) kid->Transform(offsetX, offsetY, offsetZ, scaleX, scaleY, scaleZ);
}

// Mesh and Compiled stay the target's own. The source must be a different object, because the
// target's kids are cleared before the source's are read.
void TACObject::Assign(const TACObject& source) {
    Name = source.Name;
    IsDatum = source.IsDatum;
    Centre = source.Centre;
    Slot = source.Slot;
    Smooth = source.Smooth;
    Vertices = source.Vertices;
    Normals = source.Normals;
    TexCoords = source.TexCoords;
    Colours = source.Colours;
    Kids.clear();
    for (const auto& kid : source.Kids) {
        auto copy = std::make_unique<TACObject>(Mesh);
        copy->Assign(*kid);
        Kids.push_back(std::move(copy));
    }
    // Polygons are never shared: an explosion changes them.
    Surfaces = source.Surfaces;
}

std::unique_ptr<TMesh> TMesh::CreateCopy(TTextureManager* textureManager, const TMesh* source) {
    auto mesh = std::make_unique<TMesh>(textureManager);
    if (!source) {
        mesh->MinX = mesh->MaxX = mesh->MinY = mesh->MaxY = mesh->MinZ = mesh->MaxZ = 0;
        return mesh;
    }
    mesh->Name = source->Name;
    // Order is kept because polygons refer to materials by position.
    for (const auto& m : source->Materials) mesh->Materials.push_back(std::make_unique<TACMaterial>(*m));
    if (source->Root) {
        mesh->Root = std::make_unique<TACObject>(mesh.get());
        mesh->Root->Assign(*source->Root);
    }
    mesh->MinX = source->MinX;
    mesh->MaxX = source->MaxX;
    mesh->MinY = source->MinY;
    mesh->MaxY = source->MaxY;
    mesh->MinZ = source->MinZ;
    mesh->MaxZ = source->MaxZ;
    mesh->DefaultRotation = source->DefaultRotation;
    mesh->DefaultScale = source->DefaultScale;
    return mesh;
}

// The box starts inverted, so the first vertex has to set both ends of each axis; an "else if"
// would leave one end unset.
void TMesh::WidenBox(float x, float y, float z) {
    if (x < MinX) MinX = x;
    if (x > MaxX) MaxX = x;
    if (y < MinY) MinY = y;
    if (y > MaxY) MaxY = y;
    if (z < MinZ) MinZ = z;
    if (z > MaxZ) MaxZ = z;
}

void TMesh::Normalise() {
    if (!Root) return;
    // 1 / half-extent per axis; an axis without extent gives infinity and never
    // limits the scale, so a flat model is scaled by its other axes.
    auto factor = [](float lo, float hi) { return 1.0f / ((hi - lo) / 2.0f); };
    // For extents of 8, 2 and 1 the factors are 0.25, 1 and 2; the smallest, 0.25, brings the
    // longest side to 2.
    float s = factor(MinX, MaxX);
    float fy = factor(MinY, MaxY), fz = factor(MinZ, MaxZ);
    if (fy < s) s = fy;
    if (fz < s) s = fz;
    // A single point or an empty model has no extent at all: leave it unscaled
    // rather than turn every vertex into NaN.
    if (!std::isfinite(s) || !(s > 0)) s = 1.0f;
    Root->Transform(0, 0, 0, s, s, s);
    // A box still inverted means no vertex was read, and it collapses to zero.
    if (MinX <= MaxX) {
        MinX *= s;
        MaxX *= s;
        MinY *= s;
        MaxY *= s;
        MinZ *= s;
        MaxZ *= s;
    } else {
        MinX = MaxX = MinY = MaxY = MinZ = MaxZ = 0;
    }
    // Runs after scaling, since a normal's length grows with the square of the scale.
    ForEachSurface(SetSurfaceNormal);
}

void TMesh::ForEachSurface(const TACObject::SurfaceCallback& callback) {
    if (Root) Root->ForEachSurface(callback);
}

TACObject* TMesh::FindObject(const std::string& name) { return Root ? Root->FindObject(name) : nullptr; }

void CalcNormal(const TVertex3& A, const TVertex3& B, const TVertex3& C, std::array<float, 3>& N) {
    long double ax = A[0], ay = A[1], az = A[2], bx = B[0], by = B[1], bz = B[2], cx = C[0], cy = C[1], cz = C[2];
    N[0] = static_cast<float>((bz - cz) * ay + (cz - az) * by + (az - bz) * cy);
    N[1] = static_cast<float>((bx - cx) * az + (cx - ax) * bz + (ax - bx) * cz);
    N[2] = static_cast<float>((by - cy) * ax + (cy - ay) * bx + (ay - by) * cx);
}

void SetSurfaceNormal(TACObject& object, TACSurface& surface) {
    // Cleared first so that the early returns leave no stale normal.
    surface.Normal = {0, 0, 0};
    // Lines and runs of fewer than three corners have no face: a zero normal.
    if (surface.Refs.size() < 3 || !object.Vertices) return;
    const auto& v = *object.Vertices;
    int32_t n = static_cast<int32_t>(v.size());
    int32_t i0 = surface.Refs[0].Vertex, i1 = surface.Refs[1].Vertex, i2 = surface.Refs[2].Vertex;
    if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) return;
    // Reversed order flips the normal: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,-1).
    CalcNormal(v[static_cast<size_t>(i2)], v[static_cast<size_t>(i1)], v[static_cast<size_t>(i0)], surface.Normal);
}
