// Writes the game's texture pictures: texpic --font FONT.ttf --out FOLDER NAME...
// Each NAME gives NAME.bmp and, for the blended ones, NAME_mask.bmp.
#include "texpic/TexPic.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Parses the command line, opens the font, then makes and writes the named pictures one after
// another in the order given. Names are looked up in a table of makers, and the texture that comes
// back is saved as a colour bitmap, with a grey mask beside it when it has an alpha plane. The
// first unknown name or failed write ends the run with 1, and pictures written before it stay on
// disk; an incomplete command line returns 2.
int main(int argc, char** argv) {
    std::string fontPath, out;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option counts only when a value follows it: a trailing --out is taken as a picture
        // name. A repeated option keeps its last value.
        if (a == "--font" && i + 1 < argc)
            fontPath = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            names.push_back(a);
    }
    if (fontPath.empty() || out.empty() || names.empty()) {
        std::fprintf(stderr, "usage: texpic --font FONT.ttf --out FOLDER NAME...\n");
        return 2;
    }
    tools::TFace face(fontPath);
    if (!face.Ok()) {
        std::fprintf(stderr, "texpic: cannot open font %s\n", fontPath.c_str());
        return 1;
    }
    // The two lettering makers hold face by reference, so it has to outlive this table.
    const std::vector<std::pair<std::string, std::function<texpic::TTexture()>>> makers = {
        {"logo", [&] { return texpic::MakeLogo(face); }},
        {"gameover", [&] { return texpic::MakeGameOver(face); }},
        {"gaussianbomb", texpic::MakeGaussianBomb},
        {"particle", texpic::MakeParticle},
        {"haloeffect", texpic::MakeHalo},
        {"cheesewire", texpic::MakeCheesewire},
        {"hullplate", texpic::MakeHullPlate},
        {"metalpanel", texpic::MakeMetalPanel},
        {"glowpanel", texpic::MakeGlowPanel},
        {"alienskin", texpic::MakeAlienSkin},
    };
    for (const std::string& name : names) {
        const std::function<texpic::TTexture()>* make = nullptr;
        for (const auto& m : makers)
            if (m.first == name) make = &m.second;
        if (!make) {
            std::fprintf(stderr, "texpic: no picture called %s\n", name.c_str());
            return 1;
        }
        texpic::TTexture t = (*make)();
        const std::string base = out + "/" + name;
        bool ok = tools::WriteBmp24(base + ".bmp", t.Colour);
        // After a failed colour write the mask is not tried.
        if (t.Alpha) ok = ok && tools::WriteBmp24(base + "_mask.bmp", tools::GreyPicture(*t.Alpha));
        if (!ok) {
            std::fprintf(stderr, "texpic: cannot write %s\n", base.c_str());
            return 1;
        }
    }
    return 0;
}
