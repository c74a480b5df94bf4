#pragma once
// A model as the game sees it: top-level components (the parts the sprite
// scripts move), each made of shapes of one material; written as the VRML
// subset the game's reader takes.
#include "modelgen/Geometry.h"

#include <string>
#include <vector>

namespace mg {

struct Material {
    std::string Name; // a word; "(SMOOTH)" is added for smooth materials
    V3 Diffuse{0.6, 0.6, 0.6};
    V3 Emissive{0, 0, 0};
    V3 Specular{0.3, 0.3, 0.3};
    double Shininess = 0.3;
    double Transparency = 0;
    std::string Texture; // file name in Textures/Game, empty for none
    double TexScale = 1; // texture repeats per model unit
    bool Smooth = false;
};

// Ready-made materials.
Material Flat(const std::string& name, V3 colour);
Material Smooth(const std::string& name, V3 colour);
Material Textured(const std::string& name, V3 tint, const std::string& texture, double scale,
                  bool smooth = false);
Material Glass(const std::string& name, V3 colour, double transparency);
Material Glow(const std::string& name, V3 colour);

struct Shape {
    Material M;
    Mesh G;
};

struct Component {
    std::string Name;
    std::vector<Shape> Shapes;
    // Adds geometry; shapes of the same material are merged into one.
    Component& Add(const Material& m, const Mesh& g);
};

struct Model {
    std::string Name;
    std::vector<Component> Components;
    // The component of that name, made (at the end) when missing.
    Component& operator[](const std::string& name);
    // Moves every component's geometry.
    Model& Apply(const Xform& x);
};

// The VRML text of a model.
std::string WriteVRML(const Model& model);

} // namespace mg
