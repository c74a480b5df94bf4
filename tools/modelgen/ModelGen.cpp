// Writes the game's models as VRML files.
//   mirvolan_modelgen --out <folder> [name ...]   (every model when no name is given)
//   mirvolan_modelgen --list
#include "modelgen/Catalogue.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace mg {

// The order here is the order in which --list prints and a full run writes.
Catalogue AllModels() {
    Catalogue c;
    AddCraft(c);
    AddAliens(c);
    AddBosses(c);
    AddWeapons(c);
    AddPowerups(c);
    AddScenery(c);
    return c;
}

} // namespace mg

int main(int argc, char** argv) {
    std::string out;
    std::vector<std::string> names;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Without --list, a trailing --out with no folder falls through to the names, leaves out
        // empty and so ends at the usage message.
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--list")
            list = true;
        else
            names.push_back(a);
    }
    const mg::Catalogue all = mg::AllModels();
    if (list) {
        for (const mg::Entry& e : all) std::printf("%s\n", e.Name.c_str());
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: mirvolan_modelgen --out <folder> [name ...] | --list\n");
        return 2;
    }
    if (names.empty())
        for (const mg::Entry& e : all) names.push_back(e.Name);
    // An error here is not reported at once; a folder that could not be made shows up when the
    // first file fails to open.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    for (const std::string& name : names) {
        const mg::Entry* entry = nullptr;
        for (const mg::Entry& e : all)
            if (e.Name == name) entry = &e;
        if (!entry) {
            std::fprintf(stderr, "modelgen: no model called %s\n", name.c_str());
            return 1;
        }
        mg::Model model = entry->Build();
        // The file is named after the catalogue entry and its header after the model, so the two
        // must agree.
        if (model.Name != name) {
            std::fprintf(stderr, "modelgen: %s builds a model called %s\n", name.c_str(), model.Name.c_str());
            return 1;
        }
        const std::string path = out + "/" + name + ".wrl";
        std::ofstream f(path, std::ios::binary);
        f << mg::WriteVRML(model);
        // A failed open is caught here too, because writing to an unopened stream leaves it in a
        // failed state.
        if (!f) {
            std::fprintf(stderr, "modelgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
