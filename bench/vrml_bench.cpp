// Loading a large VRML model: several components, each a finely tessellated
// sphere with normals and texture coordinates, written by the benchmark itself.
#include "assets/ACUtility.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Text.h"
#include "tests/support/GlobalsGuard.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Together the constants give 12 shapes, so 12 x 8192 = 98304 triangles and 12 x 4225 = 50700
// vertices in the file.
constexpr int Components = 6;
constexpr int ShapesPerComponent = 2;
constexpr int Rings = 64, Segments = 64; // (65 x 65) vertices, 8192 triangles a shape

std::string SphereShape(int component, int shape) {
    const double pi = 3.14159265358979323846;
    // The spheres have radius 1 and their centres lie 3 apart, so they never touch: component 2,
    // shape 1 is centred at (6, 0, 3).
    double cx = component * 3.0, cz = shape * 3.0;
    std::string points, normals, uvs, index;
    for (int r = 0; r <= Rings; ++r) {
        double theta = pi * r / Rings;
        // The loop includes the last segment, which repeats the position of the first: the seam
        // needs two vertices, one with u = 0 and one with u = 1.
        for (int s = 0; s <= Segments; ++s) {
            double phi = 2 * pi * s / Segments;
            // A point on the unit sphere is also its own normal, so x, y, z are written unshifted
            // as the normal and moved by the centre as the position.
            double x = std::sin(theta) * std::cos(phi), y = std::cos(theta),
                   z = std::sin(theta) * std::sin(phi);
            points += platform::Format("%.5f %.5f %.5f, ", cx + x, y, cz + z);
            normals += platform::Format("%.5f %.5f %.5f, ", x, y, z);
            uvs += platform::Format("%.4f %.4f, ", double(s) / Segments, double(r) / Rings);
        }
    }
    for (int r = 0; r < Rings; ++r)
        for (int s = 0; s < Segments; ++s) {
            // A ring takes 65 indices, so b is the vertex one ring below a. For r = 1, s = 2, a is
            // 67 and b is 132, and the two triangles are 67 132 68 and 68 132 133.
            int a = r * (Segments + 1) + s, b = a + Segments + 1;
            index += platform::Format("%d %d %d -1 %d %d %d -1\n", a, b, a + 1, a + 1, b, b + 1);
        }
    // Points, normals and texture coordinates are written in the same order, so one index list
    // serves them all. It is given twice, for coordIndex and texCoordIndex; without a normalIndex,
    // VRML applies coordIndex to the normals.
    return platform::Format(
               "Shape { appearance Appearance { material DEF Skin%d_%d(SMOOTH) Material { diffuseColor "
               "0.5 0.5 0.8 specularColor 1 1 1 shininess 0.4 } }\n",
               component, shape) +
           "geometry IndexedFaceSet {\ncoord Coordinate { point [ " + points +
           "] }\nnormal Normal { vector [ " + normals + "] }\ntexCoord TextureCoordinate { point [ " + uvs +
           "] }\ncoordIndex [ " + index + "]\ntexCoordIndex [ " + index + "]\n} }\n";
}

// A model file in the temporary folder, removed when it goes.
struct TModelFile {
    explicit TModelFile(const std::string& tag) {
        Path = (std::filesystem::temp_directory_path() /
                ("mirvolan_bench_" + std::to_string(::getpid()) + tag + ".wrl"))
                   .string();
    }
    TModelFile(const TModelFile&) = delete;
    TModelFile& operator=(const TModelFile&) = delete;
    ~TModelFile() {
        std::error_code ec;
        std::filesystem::remove(Path, ec);
    }
    std::string Path;
};

// Written on first use.
const std::string& ModelFile() {
    static TModelFile file("");
    static const bool written = [] {
        std::ofstream out(file.Path, std::ios::binary);
        out << "#VRML V2.0 utf8\n";
        for (int c = 0; c < Components; ++c) {
            out << "DEF Part" << c << " Transform { children [\n";
            for (int s = 0; s < ShapesPerComponent; ++s) out << SphereShape(c, s);
            out << "] }\n";
        }
        out << "DEF Gun_DATUM Transform { children [ Shape { geometry IndexedFaceSet { coord Coordinate { "
               "point [ 0 2 "
               "0 ] } } } ] }\n";
        return true;
    }();
    (void)written;
    return file.Path;
}

// The notices and log lines of the loads go to the guard's fakes.
using Quiet = testsupport::GlobalsGuard;

void BM_LoadLargeVRMLModel(benchmark::State& state) {
    Quiet quiet;
    const std::string& path = ModelFile();
    const auto bytes = std::filesystem::file_size(path);
    int64_t polygons = 0;
    for (auto _ : state) {
        auto mesh = TMesh::Create(nullptr, 1, path);
        // Set back in each pass, so the counter shows the polygons of one load and not the sum
        // over all iterations.
        polygons = 0;
        mesh->ForEachSurface([&](TACObject&, TACSurface&) { ++polygons; });
        benchmark::DoNotOptimize(mesh.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["polygons"] = static_cast<double>(polygons);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_LoadLargeVRMLModel)->Unit(benchmark::kMillisecond);

// The worst a file of cheap nodes can ask of the material look-up: about
// 87,000 bare shapes a megabyte, then one material used again 34,000 times,
// each use naming a node made after all the shapes. Each megabyte should cost
// the same.
void BM_LoadManyUsesAfterManyNodes(benchmark::State& state) {
    Quiet quiet;
    const int64_t megabytes = state.range(0);
    TModelFile file("_uses" + std::to_string(megabytes));
    {
        std::ofstream out(file.Path, std::ios::binary);
        for (int64_t i = 0; i < 87000 * megabytes; ++i) out << "Shape,";
        out << "\nShape { appearance Appearance { material DEF x Material { }\n";
        for (int64_t i = 0; i < 34000 * megabytes; ++i) out << "material USE x\n";
        out << "} }\n";
    }
    const auto bytes = std::filesystem::file_size(file.Path);
    for (auto _ : state) {
        auto mesh = TMesh::Create(nullptr, 1, file.Path);
        benchmark::DoNotOptimize(mesh.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_LoadManyUsesAfterManyNodes)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Every own-mesh sprite instance and every exploding sprite copies its model.
void BM_CopyLargeModel(benchmark::State& state) {
    Quiet quiet;
    // Loaded once before the loop, so the timing covers only making and freeing the copies.
    auto mesh = TMesh::Create(nullptr, 1, ModelFile());
    for (auto _ : state) {
        auto copy = TMesh::CreateCopy(nullptr, mesh.get());
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_CopyLargeModel)->Unit(benchmark::kMillisecond);

} // namespace
