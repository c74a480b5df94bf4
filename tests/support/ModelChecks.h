#pragma once
// What every loaded model must hold, whatever its file said: each corner
// points inside its object's lists (an index into an empty list is 0 and never
// read), each polygon's material is in the model's list, and (for VRML models)
// the slots of the root's kids run 1..n. Header-only so the fuzz targets can use it too.
#include "assets/ACUtility.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

inline void CheckObject(const TMesh& mesh, const TACObject& o, std::string& faults) {
    auto inside = [](int32_t index, int32_t count) {
        return count == 0 ? index == 0 : index >= 0 && index < count;
    };
    if (o.Mesh != &mesh) faults += "object '" + o.Name + "' of another model; ";
    for (const TACSurface& s : o.Surfaces) {
        if (s.Material < 0 || static_cast<size_t>(s.Material) > mesh.Materials.size()) faults += "material; ";
        for (const TACRef& r : s.Refs) {
            if (r.Vertex < 0 || r.Vertex >= o.VertexCount()) faults += "vertex index; ";
            if (!inside(r.TexCoord, o.TexCoordCount())) faults += "texture coordinate index; ";
            if (!inside(r.Normal, o.NormalCount())) faults += "normal index; ";
            if (r.Colour < 0 || r.Colour > o.ColourCount()) faults += "colour index; ";
        }
    }
    for (const auto& kid : o.Kids) CheckObject(mesh, *kid, faults);
}

// Empty when the model is sound, else what is wrong.
inline std::string ModelFaults(const TMesh& mesh) {
    std::string faults;
    if (!mesh.Root) return faults;
    CheckObject(mesh, *mesh.Root, faults);
    for (size_t k = 0; k < mesh.Root->Kids.size(); ++k)
        if (mesh.Root->Kids[k]->Slot != static_cast<int32_t>(k + 1)) faults += "slot; ";
    return faults;
}

// For the fuzz targets: an unsound model ends the run with what is wrong.
inline void AbortIfUnsound(const TMesh& mesh) {
    const std::string faults = ModelFaults(mesh);
    if (!faults.empty()) {
        std::fprintf(stderr, "unsound model: %s\n", faults.c_str());
        std::abort();
    }
}

#ifdef MIRVOLAN_SOURCE_DIR
// Other people's model files lie in shared/ beside the repository (or beside
// the folder of a work tree); empty when there is none.
inline std::filesystem::path CorpusFolder(const std::string& kind) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* up : {"..", "../.."}) {
        fs::path p = fs::path(MIRVOLAN_SOURCE_DIR) / up / "shared/corpus" / kind;
        if (fs::is_directory(p, ec)) return p;
    }
    return {};
}
#endif

} // namespace testsupport
