// Writes the game's sound files: sfx --out FOLDER [NAME...]; with no names,
// every recipe. Prints each sound's length and levels so a build log shows them.
#include "sfx/Recipes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Stops at the first failure, so files written for earlier names stay on disk. Exit code 2 means
// no folder was given, 1 that a sound failed.
int main(int argc, char** argv) {
    std::string out;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A trailing --out with no value falls through to the names; with no earlier folder, the
        // usage message follows.
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            names.push_back(a);
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: sfx --out FOLDER [NAME...]\n");
        return 2;
    }
    const auto& recipes = sfx::Recipes();
    if (names.empty())
        for (const auto& r : recipes) names.push_back(r.Name);
    for (const std::string& name : names) {
        const sfx::TRecipe* recipe = nullptr;
        // The scan runs to the end, so of two recipes sharing a name the later one is used.
        for (const auto& r : recipes)
            if (name == r.Name) recipe = &r;
        if (!recipe) {
            std::fprintf(stderr, "sfx: no recipe for %s\n", name.c_str());
            return 1;
        }
        sfx::TSound s = recipe->Make();
        // Checked before writing, because a NaN passes through the clamp in WriteWav16 and has no
        // meaningful 16-bit value.
        for (float x : s.S)
            if (!std::isfinite(x)) {
                std::fprintf(stderr, "sfx: %s is not finite\n", name.c_str());
                return 1;
            }
        const std::string path = out + "/" + name + ".wav";
        if (!sfx::WriteWav16(path, s)) {
            std::fprintf(stderr, "sfx: cannot write %s\n", path.c_str());
            return 1;
        }
        // The 1e-9 floor keeps log10 away from zero: a silent sound prints -180 dBFS.
        std::printf("%-24s %5d Hz %6.3f s  peak %5.1f dBFS  rms %5.1f dBFS\n", name.c_str(), s.Rate,
                    s.Seconds(), 20 * std::log10(std::max(1e-9, sfx::Peak(s))),
                    20 * std::log10(std::max(1e-9, sfx::Rms(s))));
    }
    return 0;
}
