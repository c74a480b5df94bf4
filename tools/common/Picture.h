#pragma once
// Pictures the asset tools paint in floating point and write as 24-bit Windows
// bitmaps: the only image format the texture manager and the font loader need.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// One channel of coverage or brightness, 0 to 1, rows from the top.
struct Plane {
    int Width = 0, Height = 0;
    std::vector<float> V;
    Plane() = default;
    Plane(int w, int h) : Width(w), Height(h), V(size_t(w) * size_t(h), 0.0f) {}
    float& At(int x, int y) { return V[size_t(y) * size_t(Width) + size_t(x)]; }
    float At(int x, int y) const { return V[size_t(y) * size_t(Width) + size_t(x)]; }
    // Outside the plane reads 0, so filters need no edge cases.
    float Get(int x, int y) const { return (x < 0 || y < 0 || x >= Width || y >= Height) ? 0.0f : At(x, y); }
};

struct Colour {
    float R = 0, G = 0, B = 0;
};

inline Colour Mix(Colour a, Colour b, float t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}
inline Colour Scale(Colour a, float s) {
    return {a.R * s, a.G * s, a.B * s};
}

// Three planes; colours 0 to 1, rows from the top.
struct Picture {
    int Width = 0, Height = 0;
    Plane R, G, B;
    Picture(int w, int h) : Width(w), Height(h), R(w, h), G(w, h), B(w, h) {}
    void Set(int x, int y, Colour c) {
        R.At(x, y) = c.R;
        G.At(x, y) = c.G;
        B.At(x, y) = c.B;
    }
    Colour Get(int x, int y) const { return {R.At(x, y), G.At(x, y), B.At(x, y)}; }
};

// A grey picture of a plane: the texture manager takes alpha from the blue of a mask.
Picture GreyPicture(const Plane& p);

// Rounds each channel to a byte (clamped) and writes an uncompressed bottom-up
// 24-bit bitmap; false when the file cannot be written.
bool WriteBmp24(const std::string& path, const Picture& pic);
// The same from bytes already made: rgb holds Width x Height triples, rows from the top.
bool WriteBmp24(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

uint8_t ToByte(float v);

// Separable Gaussian blur; radius about 3 sigma.
Plane Blur(const Plane& p, float sigma);
// Largest value within a disc of the given radius: grows a shape by an outline.
Plane Dilate(const Plane& p, float radius);

// Makes the parent folders of a file path; false on failure.
bool MakeParentFolders(const std::string& path);

} // namespace tools
