// Glow sprites, the boss's beam and tileable surface pictures, all computed
// from formulas and a fixed-seed hash, so every build paints the same pixels.
#include "texpic/TexPic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace texpic {

namespace {

using tools::Colour;
using tools::Plane;
constexpr float Pi = std::numbers::pi_v<float>;

float Smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Integer hash to [0, 1): the only source of randomness in the pictures.
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return float(h & 0xFFFFFF) / float(0x1000000);
}

// Value noise on a lattice that wraps every `period` cells, so it tiles.
float Noise(float x, float y, int period, uint32_t seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto wrap = [&](int v) { return ((v % period) + period) % period; };
    auto at = [&](int i, int j) { return Hash(wrap(i), wrap(j), seed); };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Several octaves of it over a picture of `size` pixels, tiling at the picture's edge.
float Fbm(float px, float py, int size, int baseCells, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise(px * cells / size, py * cells / size, cells, seed + uint32_t(o) * 17u);
        norm += amp;
        amp *= 0.5f;
        cells *= 2;
    }
    return sum / norm;
}

// A round glow: brightness falls with the distance from the centre, reaching
// zero before the edge so the repeating texture never shows a seam.
TTexture Radial(int size, float (*profile)(float r)) {
    TTexture t{tools::Picture(size, size), Plane(size, size)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f - size / 2.0f) / (size / 2.0f);
            float dy = (y + 0.5f - size / 2.0f) / (size / 2.0f);
            float r = std::sqrt(dx * dx + dy * dy);
            float v = std::clamp(profile(r), 0.0f, 1.0f) * (1 - Smooth(0.86f, 0.98f, r));
            // The colour carries the glow as well as the alpha, so it works
            // whichever blending a caller picks; near white, for tinting.
            float c = std::sqrt(v);
            t.Colour.Set(x, y, {c, c, c * 0.96f + 0.04f * v});
            t.Alpha->At(x, y) = v;
        }
    return t;
}

} // namespace

TTexture MakeGaussianBomb() {
    return Radial(128, [](float r) { return std::exp(-r * r / (2 * 0.30f * 0.30f)); });
}

TTexture MakeParticle() {
    return Radial(64, [](float r) {
        return std::exp(-r * r / (2 * 0.13f * 0.13f)) + 0.35f * std::exp(-r * r / (2 * 0.38f * 0.38f));
    });
}

TTexture MakeHalo() {
    return Radial(128, [](float r) {
        float ring = std::exp(-(r - 0.70f) * (r - 0.70f) / (2 * 0.07f * 0.07f));
        float inner = 0.18f * Smooth(0.70f, 0.2f, r);
        return ring + inner;
    });
}

TTexture MakeCheesewire() {
    // Across the beam (u): a hot narrow core inside a soft sheath. Along it (v):
    // a ripple of whole periods, and a fade at the far end (the top rows).
    const int w = 64, h = 128;
    TTexture t{tools::Picture(w, h), Plane(w, h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f - w / 2.0f) / (w / 2.0f);
            float v = (y + 0.5f) / h;
            float ripple = 0.85f + 0.15f * std::sin(2 * Pi * (4 * v + 0.3f * std::sin(2 * Pi * 2 * v)));
            float core = std::exp(-u * u / (2 * 0.10f * 0.10f));
            float sheath = 0.65f * std::exp(-u * u / (2 * 0.38f * 0.38f)) * ripple;
            float a = std::clamp(core + sheath, 0.0f, 1.0f) * (1 - Smooth(0.8f, 0.97f, std::fabs(u)));
            a *= Smooth(0.0f, 0.22f, v);
            float c = std::sqrt(a);
            t.Colour.Set(x, y, {c * (0.8f + 0.2f * core), c * (0.9f + 0.1f * core), c});
            t.Alpha->At(x, y) = a;
        }
    return t;
}

TTexture MakeHullPlate() {
    // Staggered hull plates with dark seams, bevelled edges, rivets and grime.
    const int n = 256, plate = 64;
    TTexture t{tools::Picture(n, n), std::nullopt};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int row = y / plate;
            int sx = (x + (row % 2) * plate / 2) % n; // every other row shifted half a plate
            int col = sx / plate;
            int lx = sx % plate, ly = y % plate;
            float tone = 0.9f + 0.2f * Hash(col, row, 7);
            float grime = Fbm(float(x), float(y), n, 4, 5, 11);
            Colour base{0.42f * tone, 0.47f * tone, 0.53f * tone};
            base = tools::Scale(base, 0.75f + 0.45f * grime);
            // Bevel: light top and left edges, dark bottom and right ones, seam between.
            if (lx < 2 || ly < 2)
                base = tools::Scale(base, 0.25f);
            else if (lx < 4 || ly < 4)
                base = tools::Mix(base, Colour{0.85f, 0.88f, 0.9f}, 0.5f);
            else if (lx >= plate - 3 || ly >= plate - 3)
                base = tools::Scale(base, 0.6f);
            // Rivets near each corner.
            for (int cy : {8, plate - 9})
                for (int cx : {8, plate - 9}) {
                    float d = std::hypot(float(lx - cx), float(ly - cy));
                    if (d < 3.2f) {
                        float shade = 0.55f + 0.5f * ((cx - lx) + (cy - ly)) / 3.2f;
                        base = tools::Scale(Colour{0.7f, 0.72f, 0.75f}, std::clamp(shade, 0.3f, 1.2f));
                    } else if (d < 4.5f)
                        base = tools::Scale(base, 0.7f);
                }
            t.Colour.Set(x, y, base);
        }
    return t;
}

TTexture MakeMetalPanel() {
    // Brushed metal: long horizontal streaks, a few scratches, two panel lines and screws.
    const int n = 256;
    TTexture t{tools::Picture(n, n), std::nullopt};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float streak = Noise(float(x) * 2 / n, float(y) * 96 / n, 2, 21) * 0.6f +
                           Noise(float(x) * 8 / n, float(y) * 192 / n, 8, 22) * 0.4f;
            float cloud = Fbm(float(x), float(y), n, 2, 4, 23);
            float v = 0.40f + 0.22f * streak + 0.14f * cloud;
            float scratch = Hash(x / 3, y, 24) > 0.997f ? 0.15f : 0.0f;
            v += scratch;
            int ly = y % 128;
            if (ly < 2)
                v *= 0.35f;
            else if (ly < 3)
                v = std::min(1.0f, v * 1.3f);
            for (int cx : {16, 112, 144, 240})
                for (int cy : {16, 112}) {
                    float d = std::hypot(float(x - cx), float(ly - cy));
                    if (d < 4)
                        v = 0.45f + 0.08f * (float(cx - x) + float(cy - ly)) -
                            (std::fabs(float(x - cx)) < 0.8f ? 0.25f : 0);
                    else if (d < 5.2f)
                        v *= 0.6f;
                }
            t.Colour.Set(x, y, {v * 0.96f, v * 0.98f, v * 1.02f});
        }
    return t;
}

TTexture MakeGlowPanel() {
    // A dark panel crossed by glowing conduits with bright nodes where they meet.
    const int n = 128;
    TTexture t{tools::Picture(n, n), std::nullopt};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float base = 0.07f + 0.05f * Fbm(float(x), float(y), n, 4, 3, 31);
            Colour c{base * 0.9f, base, base * 1.3f};
            auto line = [&](int p, int period) {
                int d = std::abs(((p + period / 2) % period) - period / 2);
                return std::exp(-float(d * d) / 3.0f);
            };
            float g = std::max(line(x, 32), line(y, 32));
            float dx = float(((x + 16) % 32) - 16), dy = float(((y + 16) % 32) - 16);
            float node = std::exp(-(dx * dx + dy * dy) / 10.0f);
            float e = std::min(1.0f, g * 0.8f + node * 1.2f);
            c = tools::Mix(c, Colour{0.25f, 0.95f, 1.0f}, e);
            if (node > 0.8f) c = tools::Mix(c, Colour{1, 1, 1}, (node - 0.8f) * 4);
            t.Colour.Set(x, y, c);
        }
    return t;
}

TTexture MakeAlienSkin() {
    // Organic cells: a wrapping Voronoi pattern, dark furrows, glossy mottled centres.
    const int n = 256, grid = 8, cell = n / grid;
    TTexture t{tools::Picture(n, n), std::nullopt};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int gx = x / cell, gy = y / cell;
            float best = 1e9f, second = 1e9f;
            int bestId = 0;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    int cx = gx + i, cy = gy + j;
                    int wx = (cx + grid) % grid, wy = (cy + grid) % grid;
                    float px = (cx + 0.15f + 0.7f * Hash(wx, wy, 41)) * cell;
                    float py = (cy + 0.15f + 0.7f * Hash(wx, wy, 42)) * cell;
                    float d = std::hypot(px - x, py - y);
                    if (d < best) {
                        second = best;
                        best = d;
                        bestId = wy * grid + wx;
                    } else if (d < second)
                        second = d;
                }
            float edge = Smooth(0.0f, 6.0f, second - best);
            float mottle = Fbm(float(x), float(y), n, 8, 4, 43);
            float hue = Hash(bestId, 0, 44);
            Colour c = tools::Mix(Colour{0.30f, 0.45f, 0.12f}, Colour{0.45f, 0.18f, 0.45f}, hue * 0.6f);
            c = tools::Scale(c, 0.7f + 0.6f * mottle);
            float gloss = std::exp(-best * best / (2 * 5.0f * 5.0f)) * 0.35f;
            c = tools::Mix(c, Colour{0.9f, 1.0f, 0.8f}, gloss);
            c = tools::Scale(c, 0.25f + 0.75f * edge);
            t.Colour.Set(x, y, c);
        }
    return t;
}

} // namespace texpic
