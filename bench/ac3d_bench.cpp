// Reading AC3D files: the game's reader over other people's models beside the
// repository, and, when it is installed, a general-purpose importer reading the
// same files in the same run for comparison.
#include "assets/ACUtility.h"
#include "tests/support/GlobalsGuard.h"
#include "tests/support/QuietSinks.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TCorpus {
    std::vector<std::string> Files;
    int64_t Bytes = 0;
    TCorpus() {
        std::error_code ec;
        for (const char* up : {"..", "../.."}) {
            fs::path dir = fs::path(MIRVOLAN_SOURCE_DIR) / up / "shared/corpus/ac";
            if (!fs::is_directory(dir, ec)) continue;
            for (const auto& e : fs::recursive_directory_iterator(dir, ec))
                if (e.is_regular_file() && e.path().extension() == ".ac") {
                    Files.push_back(e.path().string());
                    Bytes += static_cast<int64_t>(e.file_size());
                }
            break;
        }
    }
};

const TCorpus& Corpus() {
    static TCorpus corpus;
    return corpus;
}

void BM_AC3DCorpus_Mirvolan(benchmark::State& state) {
    const TCorpus& c = Corpus();
    if (c.Files.empty()) return state.SkipWithError("no AC3D corpus beside the repository");
    testsupport::GlobalsGuard globals;
    testsupport::QuietLog log; // a long run must not grow the guard's memory log
    platform::SetLogSink(&log);
    for (auto _ : state)
        for (const std::string& f : c.Files) {
            try {
                benchmark::DoNotOptimize(TMesh::Create(nullptr, 0, f));
            } catch (const std::exception&) {
            }
        }
    state.SetBytesProcessed(state.iterations() * c.Bytes);
    state.counters["files"] = static_cast<double>(c.Files.size());
}
BENCHMARK(BM_AC3DCorpus_Mirvolan)->Unit(benchmark::kMillisecond)->UseRealTime();

// "assimp info FILE" reads and post-processes each file: its wall time, one
// process a file, is what a general importer costs on the same input.
void BM_AC3DCorpus_AssimpInfo(benchmark::State& state) {
    const TCorpus& c = Corpus();
    if (c.Files.empty()) return state.SkipWithError("no AC3D corpus beside the repository");
    if (std::system("command -v assimp >/dev/null 2>&1") != 0)
        return state.SkipWithError("assimp is not installed (Debian package assimp-utils)");
    for (auto _ : state)
        for (const std::string& f : c.Files) {
            if (f.find('\'') != std::string::npos) continue; // cannot be quoted for the shell
            std::string command = "assimp info '" + f + "' >/dev/null 2>&1";
            benchmark::DoNotOptimize(std::system(command.c_str()));
        }
    state.SetBytesProcessed(state.iterations() * c.Bytes);
}
BENCHMARK(BM_AC3DCorpus_AssimpInfo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
