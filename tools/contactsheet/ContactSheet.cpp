// Draws every sprite of the sprite file, as the game poses it, into one PNG
// picture: a contact sheet for looking over the models.
//   mirvolan_contactsheet --data <folder beside the game> --out sheet.png
//                         [--cell pixels] [--columns n] [--time seconds] [--models] [--bay] [name ...]
// A name written NAME:x,y,z draws that sprite with the whole-sprite scale
// x, y, z instead of its default (the scenery generators stretch their pieces).
// --data is the folder holding Meshes/ and Textures/; each sprite's scripts
// are run for --time seconds first, so the sheet shows the parts as they
// move in play. --models draws every model file instead of the sprites.
// --bay draws them as the Payload Bay shows its power-ups: from the front
// (+z), in the bay's light, with no script run past the first frame. The
// models are read by the game's own readers and drawn with the game's order
// of transforms and its lights, by a small software rasteriser of our own.
#include "assets/ACUtility.h"
#include "common/Glyphs.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "sprites/SpriteScripter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- maths

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Norm(Vec a) {
    double l = std::sqrt(Dot(a, a));
    // A zero vector stays zero instead of dividing by its length, so a face without a normal gets
    // no light from Light0 or Light1.
    return l > 0 ? a * (1 / l) : Vec{};
}

// A 4 x 4 matrix that maps column vectors, as OpenGL's modelview does.
struct Mat {
    // Indexed row first, then column, with the translation in column 3. A new matrix is the
    // identity, which Translate, ScaleM and Rotate rely on when they fill in only some entries.
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    Vec Point(Vec p) const {
        // The bottom row is ignored, which holds as long as matrices are built only from turns,
        // scales and shifts.
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // A normal carried by the inverse transpose of the upper 3 x 3.
    Vec Normal(Vec n) const {
        double a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2], g = m[2][0],
               h = m[2][1], i = m[2][2];
        // Cofactor matrix (the inverse transpose times the determinant).
        double C[3][3] = {{e * i - f * h, f * g - d * i, d * h - e * g},
                          {c * h - b * i, a * i - c * g, b * g - a * h},
                          {b * f - c * e, c * d - a * f, a * e - b * d}};
        // Normalising takes away the size of the determinant, so no division by it is needed and a
        // scale of 0 on one axis still works. A scale of (2, 1, 1) has cofactors 1, 2, 2 and turns
        // the normal (1, 1, 0) towards (1, 2, 0), still at right angles to the stretched surface.
        return Norm({C[0][0] * n.x + C[0][1] * n.y + C[0][2] * n.z,
                     C[1][0] * n.x + C[1][1] * n.y + C[1][2] * n.z,
                     C[2][0] * n.x + C[2][1] * n.y + C[2][2] * n.z});
    }
};
// The product applies b to a point first and a second. So m = m * X places X inside what m already
// holds, and the order of such lines in the functions below matters.
Mat operator*(const Mat& a, const Mat& b) {
    Mat r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = 0;
            for (int k = 0; k < 4; ++k) r.m[i][j] += a.m[i][k] * b.m[k][j];
        }
    return r;
}
Mat Translate(double x, double y, double z) {
    Mat r;
    r.m[0][3] = x;
    r.m[1][3] = y;
    r.m[2][3] = z;
    return r;
}
Mat ScaleM(double x, double y, double z) {
    Mat r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}
// glRotatef about a unit axis.
Mat Rotate(double deg, double x, double y, double z) {
    double a = deg * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a), t = 1 - c;
    Mat r;
    // Angles are in degrees and a positive one turns counter-clockwise when the axis points at the
    // viewer: 90 about z takes (1, 0, 0) to (0, 1, 0).
    r.m[0][0] = t * x * x + c;
    r.m[0][1] = t * x * y - s * z;
    r.m[0][2] = t * x * z + s * y;
    r.m[1][0] = t * x * y + s * z;
    r.m[1][1] = t * y * y + c;
    r.m[1][2] = t * y * z - s * x;
    r.m[2][0] = t * x * z - s * y;
    r.m[2][1] = t * y * z + s * x;
    r.m[2][2] = t * z * z + c;
    return r;
}

// ---------------------------------------------------------------- PNG

uint32_t Crc(const uint8_t* p, size_t n, uint32_t crc = 0) {
    // The table is filled on the first call and kept for later ones.
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    // Inverting on the way in as well as out lets an earlier result be passed as crc to carry on
    // over more bytes.
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// PNG numbers and the zlib checksum are stored highest byte first, unlike the fields of a bitmap.
void Be32(std::vector<uint8_t>& o, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) o.push_back(uint8_t(v >> s));
}

// An RGB picture as PNG, its image data in stored (uncompressed) deflate blocks.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with its filter type; 0 means the bytes are stored as they are.
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + long(size_t(y) * size_t(w) * 3),
                   rgb.begin() + long(size_t(y + 1) * size_t(w) * 3));
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // A stored block has a 16-bit length, so the data is cut at 65535 bytes. A 200 x 200 picture
    // has 200 * 601 = 120200 bytes and makes blocks of 65535 and 54665. The test for at == 0 gives
    // empty data its one closing block.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        // The length is repeated with its bits inverted; a decoder rejects the block if the two
        // disagree.
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t((~n) >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
        if (last) break;
    }
    // The Adler-32 checksum covers the rows before they were cut into blocks, filter bytes
    // included. Reducing after each byte keeps both sums below 65521, so they fit in 16 bits each.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Be32(z, (b << 16) | a);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        Be32(png, uint32_t(data.size()));
        // The checksum of a chunk covers its type and data but not the length, so its start is
        // noted after the length is written.
        size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        Be32(png, Crc(png.data() + start, png.size() - start));
    };
    std::vector<uint8_t> ihdr;
    Be32(ihdr, uint32_t(w));
    Be32(ihdr, uint32_t(h));
    // 8 bits per channel, colour type 2 (RGB), then the standard compression and filter methods
    // and no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", z);
    chunk("IEND", {});
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), long(png.size()));
    return bool(f);
}

// ---------------------------------------------------------------- raster

struct Texture {
    // W stays 0 when the picture could not be read. TextureOf returns null for such an entry, so
    // At is not called with nothing to sample.
    int W = 0, H = 0;
    std::vector<uint8_t> Rgb;
    Vec At(double u, double v) const {
        // Coordinates wrap round, and the nearest texel is taken without smoothing: u = -0.25 in a
        // texture 8 wide becomes 0.75 and texel 6. The remainder catches a tiny negative u, whose
        // fraction can round up to exactly 1.
        int x = int(std::floor((u - std::floor(u)) * W)) % W,
            y = int(std::floor((v - std::floor(v)) * H)) % H;
        const uint8_t* p = &Rgb[(size_t(y) * size_t(W) + size_t(x)) * 3];
        return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
    }
};

// Colours are kept as doubles and become bytes only when the sheet is finished. Depth starts far
// beyond any model, so the first surface at a pixel passes the depth test.
struct Canvas {
    int W, H;
    std::vector<double> Colour; // r, g, b per pixel
    std::vector<double> Depth;
    Canvas(int w, int h, Vec bg)
        : W(w), H(h), Colour(size_t(w) * size_t(h) * 3), Depth(size_t(w) * size_t(h), 1e30) {
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
            Colour[i * 3] = bg.x;
            Colour[i * 3 + 1] = bg.y;
            Colour[i * 3 + 2] = bg.z;
        }
    }
};

struct Vertex {
    // Z is the distance along the view direction, not from the eye point. Project keeps it above
    // 0, which Triangle needs since it divides by it.
    double X, Y, Z; // pixels, and eye depth
    Vec C;          // lit colour
    double U, V;
};

// One triangle, counter-clockwise seen from the camera to be drawn (front faces only).
void Triangle(Canvas& cv, Vertex a, Vertex b, Vertex c, const Texture* tex, double alpha) {
    // Screen y runs down; counter-clockwise on the screen with y up is front.
    double area = (b.X - a.X) * (-(c.Y - a.Y)) - (-(b.Y - a.Y)) * (c.X - a.X);
    // The area is twice the triangle's and positive for front faces: (0, 10), (10, 10), (0, 0) in
    // pixels gives 100. Back faces and slivers stop here, which also keeps the divisions by area
    // below sound.
    if (area <= 1e-9) return;
    // The box around the triangle is cut to the canvas, so the loops cannot index outside it.
    int x0 = std::max(0, int(std::floor(std::min({a.X, b.X, c.X})))),
        x1 = std::min(cv.W - 1, int(std::ceil(std::max({a.X, b.X, c.X}))));
    int y0 = std::max(0, int(std::floor(std::min({a.Y, b.Y, c.Y})))),
        y1 = std::min(cv.H - 1, int(std::ceil(std::max({a.Y, b.Y, c.Y}))));
    // Twice the signed area of p, q and the point, positive on the inner side of the edge. Divided
    // by the whole area, the edge opposite a corner gives the weight of that corner, and the three
    // weights sum to 1.
    auto edge = [](const Vertex& p, const Vertex& q, double x, double y) {
        return (q.X - p.X) * (-(y - p.Y)) - (-(q.Y - p.Y)) * (x - p.X);
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double px = x + 0.5, py = y + 0.5;
            double w0 = edge(b, c, px, py) / area, w1 = edge(c, a, px, py) / area,
                   w2 = edge(a, b, px, py) / area;
            // A pixel centre exactly on an edge counts as inside, so triangles that share the edge
            // leave no gap.
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            // Perspective-correct: interpolate 1/z and attributes over z.
            double iz = w0 / a.Z + w1 / b.Z + w2 / c.Z;
            // Halfway on the screen between depths 1 and 3, 1/z is 0.667 and z is 1.5, not 2.
            double z = 1 / iz;
            size_t i = size_t(y) * size_t(cv.W) + size_t(x);
            // At equal depth the surface drawn first stays.
            if (z >= cv.Depth[i]) continue;
            // Depth is stored for translucent pixels too, so a surface behind one shows through
            // only if it was drawn earlier.
            cv.Depth[i] = z;
            auto lerp = [&](double va, double vb, double vc) {
                return (w0 * va / a.Z + w1 * vb / b.Z + w2 * vc / c.Z) * z;
            };
            Vec col{lerp(a.C.x, b.C.x, c.C.x), lerp(a.C.y, b.C.y, c.C.y), lerp(a.C.z, b.C.z, c.C.z)};
            if (tex) {
                Vec t = tex->At(lerp(a.U, b.U, c.U), lerp(a.V, b.V, c.V));
                // The texture multiplies the whole lit colour, highlight included.
                col = {col.x * t.x, col.y * t.y, col.z * t.z};
            }
            double* dst = &cv.Colour[i * 3];
            // Light can add up to more than 1, so the colour is capped before it is blended with
            // what is already there.
            dst[0] = dst[0] * (1 - alpha) + std::min(1.0, col.x) * alpha;
            dst[1] = dst[1] * (1 - alpha) + std::min(1.0, col.y) * alpha;
            dst[2] = dst[2] * (1 - alpha) + std::min(1.0, col.z) * alpha;
        }
}

// ---------------------------------------------------------------- the game's view

// The play camera: looking along +z, pitched 60 degrees down; +x is screen left.
Vec Forward = Norm({0, -0.8660254, 0.5});
// Forward, Up and Right must stay unit length and at right angles, with Right equal to Forward
// cross Up. Turning one round would mirror the picture, and Triangle would then drop the front
// faces and draw the back ones.
Vec Up = Norm({0, 0.5, 0.8660254});
Vec Right{-1, 0, 0};
// The two lights of the play view, as the directions OpenGL is given (the
// game's normals point into the models, so these light them from above).
Vec Light0 = Norm({0.5, -1, 0.5});
double Light0Diffuse = 1;
Vec Light1 = Norm({0, -1, 0.5});
double Light1Diffuse = 0.2;

// The Payload Bay: the overlay camera looks along -z with +y up; its one
// light comes from the lower left corner of the window.
void UseBayView() {
    // This overwrites the view that all later projecting and lighting reads, so it has to run
    // before the first cell is drawn. Light1 keeps its direction but adds nothing once its
    // strength is 0.
    Forward = {0, 0, -1};
    Up = {0, 1, 0};
    Right = {1, 0, 0};
    Light0 = Norm({-48, -37.5, -40});
    Light0Diffuse = 0.8;
    Light1Diffuse = 0;
}

struct DrawState {
    std::map<std::string, Texture>* Textures;
    std::string TextureFolder;
    // Alpha counts only while this is set. The first textured surface of a sprite sets it and it
    // stays set for the surfaces and child objects drawn after that, so the drawing order affects
    // the result. DrawCell clears it for each sprite.
    bool Blend = false;
};

const Texture* TextureOf(DrawState& st, const TACMaterial& m) {
    if (m.TextureFile.empty()) return nullptr;
    auto it = st.Textures->find(m.TextureFile);
    // A file that fails to load is stored as an empty entry, so it is tried only once. The
    // returned pointers stay valid as more textures are added, because a std::map does not move
    // its elements.
    if (it == st.Textures->end()) {
        Texture t;
        try {
            // The folder and the file name are simply joined, so TextureFolder must end in a
            // slash.
            platform::TPicture p = platform::ReadPicture(st.TextureFolder + m.TextureFile);
            if (!p.Empty()) {
                t.W = p.Width;
                t.H = p.Height;
                t.Rgb.assign(p.Rgb.begin(), p.Rgb.begin() + long(size_t(p.Width) * size_t(p.Height) * 3));
            }
        } catch (const std::exception&) {
        }
        it = st.Textures->emplace(m.TextureFile, std::move(t)).first;
    }
    return it->second.W > 0 ? &it->second : nullptr;
}

// The lit colour of a vertex, as fixed-function OpenGL works it out with
// colour-material on the front diffuse colour and a local viewer.
Vec Light(Vec n, Vec p, Vec eye, Vec diffuse) {
    // Every vertex starts from the same dark grey whatever its diffuse colour, so sides that no
    // light reaches are not black.
    Vec c = diffuse * 0.0 + Vec{0.04, 0.04, 0.04};
    Vec v = Norm(eye - p);
    double d0 = Dot(n, Light0), d1 = Dot(n, Light1);
    if (d0 > 0) {
        c = c + diffuse * (d0 * Light0Diffuse);
        // The highlight is strongest where the normal lies midway between the light and the eye.
        // The power makes it small: a cosine of 0.99 leaves about 0.28. It is white, does not
        // depend on Light0Diffuse, and comes only from the first light.
        Vec h = Norm(Light0 + v);
        double s = std::max(0.0, Dot(n, h));
        c = c + Vec{1, 1, 1} * std::pow(s, 127);
    }
    if (d1 > 0) c = c + diffuse * (d1 * Light1Diffuse);
    return c;
}

struct Projection {
    Vec Eye;
    double Focal, Cx, Cy;
    Vertex Project(Vec p) const {
        Vec d = p - Eye;
        // The lower limit avoids dividing by zero or a negative depth for a point level with the
        // eye or behind it.
        double z = std::max(1e-3, Dot(d, Forward));
        // Screen y runs down, so the Up part is subtracted.
        return {Cx + Focal * Dot(d, Right) / z, Cy - Focal * Dot(d, Up) / z, z, {}, 0, 0};
    }
};

void CollectPoints(const TACObject& o, const Mat& m, const TACLocalAttributesArray& attrs,
                   std::vector<Vec>& out);

// The model matrix of an object inside its parent's, as the model drawer makes it.
Mat ObjectMatrix(const TACObject& o, const Mat& parent, const TACLocalAttributesArray& attrs) {
    Mat m = parent;
    // A slot outside the array gives null, and the object is then only moved to its centre.
    const TACLocalAttributes* e =
        o.Slot >= 0 && size_t(o.Slot) < attrs.size() ? &attrs[size_t(o.Slot)] : nullptr;
    if (o.Slot != -1 && e) {
        // These turns come before the move to the centre, so they swing the object about its
        // parent's origin. The local turns further down spin it about its own centre.
        if (e->RotationParent[0] != 0) m = m * Rotate(e->RotationParent[0], 1, 0, 0);
        if (e->RotationParent[1] != 0) m = m * Rotate(e->RotationParent[1], 0, 1, 0);
        if (e->RotationParent[2] != 0) m = m * Rotate(e->RotationParent[2], 0, 0, 1);
    }
    m = m * Translate(o.Centre[0], o.Centre[1], o.Centre[2]);
    if (o.Slot != -1 && e) {
        if (e->RotationLocal[0] != 0) m = m * Rotate(e->RotationLocal[0], 1, 0, 0);
        if (e->RotationLocal[1] != 0) m = m * Rotate(e->RotationLocal[1], 0, 1, 0);
        if (e->RotationLocal[2] != 0) m = m * Rotate(e->RotationLocal[2], 0, 0, 1);
        // The translation is innermost, so it is scaled and turned with the object: a shift of 1
        // under a scale of 2 moves it by 2.
        m = m * ScaleM(e->Scale[0], e->Scale[1], e->Scale[2]);
        m = m * Translate(e->Translation[0], e->Translation[1], e->Translation[2]);
    }
    return m;
}

bool Hidden(const TACObject& o, const TACLocalAttributesArray& attrs) {
    // Both callers return before they reach the children, so hiding an object hides everything
    // below it.
    if (o.IsDatum) return true;
    return o.Slot != -1 && o.Slot >= 0 && size_t(o.Slot) < attrs.size() && attrs[size_t(o.Slot)].Visible == 0;
}

void CollectPoints(const TACObject& o, const Mat& parent, const TACLocalAttributesArray& attrs,
                   std::vector<Vec>& out) {
    // The walk uses the same hidden test and matrices as DrawObject, so the camera is fitted to
    // the parts that will be drawn. A change to one belongs in the other too.
    if (Hidden(o, attrs)) return;
    Mat m = ObjectMatrix(o, parent, attrs);
    if (o.Vertices)
        for (const auto& v : *o.Vertices) out.push_back(m.Point({v[0], v[1], v[2]}));
    for (const auto& k : o.Kids) CollectPoints(*k, m, attrs, out);
}

void DrawObject(Canvas& cv, const Projection& pr, DrawState& st, const TMesh& mesh, const TACObject& o,
                const Mat& parent, const TACLocalAttributesArray& attrs) {
    if (Hidden(o, attrs)) return;
    Mat m = ObjectMatrix(o, parent, attrs);
    // The material carries over from surface to surface but not to child objects. Before the first
    // valid one, surfaces are white and opaque.
    const TACMaterial* current = nullptr;
    int currentIndex = -1;
    for (const TACSurface& s : o.Surfaces) {
        if (s.Refs.size() < 3) continue;
        // Material numbers start at 1 while the list starts at 0. A surface with 0 or a number
        // past the end keeps the material before it.
        if (s.Material > 0 && s.Material != currentIndex && size_t(s.Material) <= mesh.Materials.size()) {
            currentIndex = s.Material;
            current = mesh.Materials[size_t(s.Material - 1)].get();
        }
        Vec diffuse = current ? Vec{current->DrawColour[0], current->DrawColour[1], current->DrawColour[2]}
                              : Vec{1, 1, 1};
        double alpha = current ? current->Alpha : 1;
        const Texture* tex = current ? TextureOf(st, *current) : nullptr;
        if (tex) st.Blend = true;
        std::vector<Vertex> vs;
        Vec faceN = m.Normal({s.Normal[0], s.Normal[1], s.Normal[2]});
        for (const TACRef& r : s.Refs) {
            // A vertex index out of range ends this object: surfaces already drawn stay, the rest
            // and the children are left out.
            if (r.Vertex < 0 || r.Vertex >= o.VertexCount()) return;
            const auto& p = (*o.Vertices)[size_t(r.Vertex)];
            Vec w = m.Point({p[0], p[1], p[2]});
            Vertex v = pr.Project(w);
            Vec n = faceN;
            // Per-vertex normals are used only on untextured surfaces of smooth objects. Textured
            // ones, and references without a valid normal, get the flat normal of the face.
            if (!tex && o.Smooth && r.Normal >= 0 && r.Normal < o.NormalCount()) {
                const auto& nn = (*o.Normals)[size_t(r.Normal)];
                n = m.Normal({nn[0], nn[1], nn[2]});
            }
            v.C = Light(n, w, pr.Eye, diffuse);
            // Without a valid texture coordinate, U and V keep the 0 that Project gave them.
            if (r.TexCoord >= 0 && r.TexCoord < o.TexCoordCount()) {
                v.U = (*o.TexCoords)[size_t(r.TexCoord)][0];
                v.V = (*o.TexCoords)[size_t(r.TexCoord)][1];
            }
            vs.push_back(v);
        }
        // The surface is split into a fan around its first corner, so five corners give three
        // triangles. This fills convex outlines correctly and keeps the winding that Triangle
        // tests.
        for (size_t i = 1; i + 1 < vs.size(); ++i)
            Triangle(cv, vs[0], vs[i], vs[i + 1], tex, st.Blend ? std::clamp(alpha, 0.0, 1.0) : 1.0);
    }
    for (const auto& k : o.Kids) DrawObject(cv, pr, st, mesh, *k, m, attrs);
}

// The whole-sprite transform of the game's objects: the sprite's turns, then
// the model's default rotation (about y, x, z) and scale.
Mat SpriteMatrix(const std::vector<float>& vars, const TACLocalAttributes& a) {
    Mat m;
    if (vars.size() > 0 && vars[0] != 0) m = m * Rotate(vars[0], 0, 1, 0);
    if (vars.size() > 1 && vars[1] != 0) m = m * Rotate(vars[1], 1, 0, 0);
    if (vars.size() > 2 && vars[2] != 0) m = m * Rotate(vars[2], 0, 0, 1);
    // Here element 0 turns about y and element 1 about x, whereas ObjectMatrix takes element 0 of
    // the same field about x.
    if (a.RotationParent[0] != 0) m = m * Rotate(a.RotationParent[0], 0, 1, 0);
    if (a.RotationParent[1] != 0) m = m * Rotate(a.RotationParent[1], 1, 0, 0);
    if (a.RotationParent[2] != 0) m = m * Rotate(a.RotationParent[2], 0, 0, 1);
    return m * ScaleM(a.Scale[0], a.Scale[1], a.Scale[2]);
}

struct Item {
    std::string Label, Detail;
    // Borrowed: main keeps the loose models, the sprite instances and the database in scope until
    // the cells are drawn.
    const TMesh* Mesh = nullptr;
    TACLocalAttributesArray Attributes;
    std::vector<float> Variables;
};

void DrawCell(Canvas& sheet, int ox, int oy, int cell, const Item& item, DrawState& st, tools::TFace* face) {
    // Without a font there is no label strip and the picture takes the full height of the cell.
    const int labelH = face ? 30 : 0, pic = cell - labelH;
    // The sprite gets a canvas with its own depth, so nothing spills into the neighbouring cells.
    Canvas cv(cell, pic, {0.12, 0.14, 0.19});
    if (item.Mesh && item.Mesh->Root && !item.Attributes.empty()) {
        Mat whole = SpriteMatrix(item.Variables, item.Attributes[0]);
        std::vector<Vec> pts;
        CollectPoints(*item.Mesh->Root, whole, item.Attributes, pts);
        if (!pts.empty()) {
            Vec lo = pts[0], hi = pts[0];
            for (const Vec& p : pts) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            Vec centre = (lo + hi) * 0.5;
            // The tiny starting radius keeps the eye off the model when all points coincide.
            double radius = 1e-6;
            for (const Vec& p : pts) radius = std::max(radius, std::sqrt(Dot(p - centre, p - centre)));
            const double half = 20 * 3.14159265358979 / 180;
            // At radius / sin(20 degrees) the sphere around the points just touches the view cone;
            // with the 2 percent margin the eye is about 2.98 radii from the centre. Each sprite
            // therefore fills its cell, and sizes cannot be compared between cells.
            Projection pr{centre - Forward * (radius / std::sin(half) * 1.02), (pic / 2.0) / std::tan(half),
                          cell / 2.0, pic / 2.0};
            st.Blend = false;
            DrawObject(cv, pr, st, *item.Mesh, *item.Mesh->Root, whole, item.Attributes);
        }
    }
    for (int y = 0; y < pic; ++y)
        for (int x = 0; x < cell; ++x)
            for (int k = 0; k < 3; ++k)
                sheet.Colour[(size_t(oy + y) * size_t(sheet.W) + size_t(ox + x)) * 3 + size_t(k)] =
                    cv.Colour[(size_t(y) * size_t(cell) + size_t(x)) * 3 + size_t(k)];
    if (!face) return;
    tools::Plane ink(cell, labelH);
    tools::TextStyle style;
    style.PixelSize = 13;
    // The two baselines, 12 and 26, share the 30 rows of the strip. Text longer than the cell is
    // cut off, because Draw skips pixels outside the plane.
    face->Draw(&ink, item.Label, 4, 12, style);
    style.PixelSize = 11;
    face->Draw(&ink, item.Detail, 4, 26, style);
    for (int y = 0; y < labelH; ++y)
        for (int x = 0; x < cell; ++x) {
            double v = ink.At(x, y);
            double* d = &sheet.Colour[(size_t(oy + pic + y) * size_t(sheet.W) + size_t(ox + x)) * 3];
            d[0] = 0.05 + 0.9 * v;
            d[1] = 0.05 + 0.9 * v;
            d[2] = 0.07 + 0.8 * v;
        }
}

// Sprite names in the order the file defines them.
std::vector<std::string> SpriteNames(const std::vector<uint8_t>& text) {
    std::vector<std::string> names, words;
    std::string w;
    bool comment = false;
    for (uint8_t c : text) {
        if (comment) {
            comment = c != 10 && c != 13;
            continue;
        }
        if (c == '#') {
            comment = true;
            continue;
        }
        // Any byte outside this set ends a word, so brackets and quotes never become part of a
        // name.
        if (std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == '+') {
            w += char(c);
        } else {
            if (!w.empty()) words.push_back(w);
            w.clear();
        }
    }
    // The word after each "sprite" is taken without parsing the script. main looks every name up
    // in the database and passes over those it does not find.
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == "sprite") names.push_back(words[i + 1]);
    return names;
}

} // namespace

int main(int argc, char** argv) {
    std::string data, out = "contactsheet.png", font;
    int cell = 200, columns = 10;
    double time = 0.7;
    bool models = false;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on past the value it returns. At the end of the line it gives an empty string,
        // which reads as 0, so --cell falls back to its minimum of 64 and --columns to 1.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--data")
            data = next();
        else if (a == "--out")
            out = next();
        else if (a == "--font")
            font = next();
        else if (a == "--cell")
            cell = std::max(64, std::atoi(next().c_str()));
        else if (a == "--columns")
            columns = std::max(1, std::atoi(next().c_str()));
        else if (a == "--time")
            time = std::atof(next().c_str());
        else if (a == "--models")
            models = true;
        else if (a == "--bay") {
            UseBayView();
            // Options act in the order given, so a --time after --bay still takes effect and one
            // before it is lost.
            time = 0;
        } else
            only.push_back(a);
    }
    // A missing --data returns 2; the failures further down return 1.
    if (data.empty()) {
        std::fprintf(stderr,
                     "usage: mirvolan_contactsheet --data <folder> [--out file.png] [--font file.ttf] "
                     "[--cell n] [--columns n] [--time s] [--models] [name ...]\n");
        return 2;
    }
    if (data.back() != '/') data += '/';
    // The sink and the notifier are set before anything is loaded, so messages from loading are
    // collected. They are locals of main and last as long as the work that reports to them.
    platform::TMemoryLogSink log;
    platform::SetLogSink(&log);
    platform::TRecordingNotifier notices;
    platform::SetNotifier(&notices);

    std::vector<Item> items;
    std::vector<std::unique_ptr<TMesh>> looseModels;
    TSpriteDatabase db(nullptr);
    db.ModelFolder = data + "Meshes/";
    // Declared after the database, so the instances are destroyed before it.
    std::vector<std::unique_ptr<TSpriteInstance>> instances;
    // Names with a scale of their own.
    std::map<std::string, std::array<float, 3>> scales;
    for (std::string& n : only) {
        size_t colon = n.find(':');
        if (colon == std::string::npos) continue;
        // Numbers left out stay 1: NAME:2 scales by 2, 1, 1. The suffix is then cut from the list
        // itself, so that wanted compares bare names.
        std::array<float, 3> sc{1, 1, 1};
        std::sscanf(n.c_str() + colon + 1, "%f,%f,%f", &sc[0], &sc[1], &sc[2]);
        n.erase(colon);
        scales[n] = sc;
    }
    auto wanted = [&](const std::string& n) {
        return only.empty() || std::find(only.begin(), only.end(), n) != only.end();
    };
    if (models) {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(data + "Meshes"))
            if (e.path().extension() == ".wrl") files.push_back(e.path().string());
        // Directory order is unspecified; sorting gives the same sheet on every run.
        std::sort(files.begin(), files.end());
        for (const std::string& f : files) {
            std::string stem = std::filesystem::path(f).stem().string();
            if (!wanted(stem)) continue;
            try {
                // A model that cannot be read is reported and skipped, and the others are still
                // drawn.
                looseModels.push_back(TMesh::Create(nullptr, 1, f));
            } catch (const std::exception& ex) {
                std::fprintf(stderr, "%s: %s\n", f.c_str(), ex.what());
                continue;
            }
            Item it;
            it.Label = stem;
            it.Detail = "model";
            it.Mesh = looseModels.back().get();
            // There is at least one entry because DrawCell reads the whole-sprite transform from
            // element 0 and draws nothing when the array is empty.
            it.Attributes.resize(it.Mesh->Root ? it.Mesh->Root->Kids.size() + 1 : 1);
            it.Variables.assign(4, 0);
            items.push_back(std::move(it));
        }
    } else {
        std::vector<uint8_t> text;
        if (!platform::ReadWholeFile(data + "Meshes/sprites.txt", text)) {
            std::fprintf(stderr, "cannot read %sMeshes/sprites.txt\n", data.c_str());
            return 1;
        }
        int32_t r = db.CompileScript(text);
        if (r != 0) {
            // The compiler's messages went to the log sink, so they are printed only when it
            // fails.
            for (const auto& l : log.Lines) std::fprintf(stderr, "%s\n", l.Text.c_str());
            return 1;
        }
        for (const std::string& name : SpriteNames(text)) {
            if (!wanted(name)) continue;
            TSpritePrototype* p = db.FindPrototype(name);
            if (!p) continue;
            auto inst = db.CreateInstance(p, 0);
            // Let the scripts run as they would in play for a while.
            for (double t = 0; t < time; t += 0.05) inst->Update(0.05f);
            Item it;
            it.Label = name;
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s  x%.3g", p->ModelName.c_str(), p->DefaultScale[0]);
            it.Detail = buf;
            it.Mesh = inst->Mesh;
            it.Attributes = inst->Attributes;
            it.Variables = inst->Variables;
            // Applied after the scripts have run, so it replaces whatever whole-sprite scale they
            // left.
            if (scales.count(name) && !it.Attributes.empty()) {
                it.Attributes[0].Scale = scales[name];
                std::snprintf(buf, sizeof buf, "%s  x%g,%g,%g", p->ModelName.c_str(), scales[name][0],
                              scales[name][1], scales[name][2]);
                it.Detail = buf;
            }
            instances.push_back(std::move(inst));
            items.push_back(std::move(it));
        }
    }
    if (items.empty()) {
        std::fprintf(stderr, "nothing to draw\n");
        return 1;
    }
    std::unique_ptr<tools::TFace> face;
    if (!font.empty()) {
        face = std::make_unique<tools::TFace>(font);
        // A font that cannot be opened costs only the labels.
        if (!face->Ok()) face.reset();
    }
    std::map<std::string, Texture> textures;
    // One state serves all cells, so a texture used by several sprites is read once.
    DrawState st{&textures, data + "Textures/Game/", false};
    const int cols = std::min<int>(columns, int(items.size()));
    // Rounded up: 23 items in 10 columns need (23 + 9) / 10 = 3 rows. Cells left over in the last
    // row stay black.
    const int rows = int((items.size() + size_t(cols) - 1) / size_t(cols));
    Canvas sheet(cols * cell, rows * cell, {0, 0, 0});
    for (size_t i = 0; i < items.size(); ++i)
        DrawCell(sheet, int(i % size_t(cols)) * cell, int(i / size_t(cols)) * cell, cell, items[i], st,
                 face.get());
    std::vector<uint8_t> rgb(sheet.Colour.size());
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(std::lround(std::clamp(sheet.Colour[i], 0.0, 1.0) * 255));
    if (!WritePng(out, sheet.W, sheet.H, rgb)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    // Notices go to the error stream, which leaves only the summary line on standard output.
    for (const auto& n : notices.Notices) std::fprintf(stderr, "notice: %s\n", n.Text.c_str());
    std::printf("%zu pictures in %s\n", items.size(), out.c_str());
    return 0;
}
