/*
 * Fills a level with scenery. GenerateScenery empties the old list and picks one of ten generators
 * by level number; each sets the floor depth, fog and blending. Most then walk rows along z and
 * sites across x, drawing random numbers to decide what stands at a site. The loop maze instead
 * fills a grid of cells in several passes, each reading what the earlier ones decided, and places
 * its meshes at the end.
 */
#include "world/Terrain.h"

#include "platform/Random.h"
#include "world/GameState.h"
#include "world/typedefs.h"

#include <cmath>
#include <memory>

// Generators pick entries by fixed index, so the order matters: 0, 7, 8 and 18 are used singly,
// while 1, 4, 9, 12 and 15 each start a run of three from which one is drawn. An entry inserted in
// the middle would shift the colours of later fields.
const std::array<TTerrainPalette, 19> TerrainPalettes = {{
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},             // spike field
    {{{1, 0.5f, 0}, {0.8f, 0, 0}, {0.8f, 0.2f, 0}}}, // crystal field
    {{{0, 1, 0.5f}, {0, 0.8f, 0}, {0, 0.8f, 0.2f}}},
    {{{0.5f, 0, 1}, {0.4f, 0.2f, 0.8f}, {0.6f, 0.2f, 0.8f}}},
    {{{1, 0.5f, 0}, {0.8f, 0, 0}, {0.8f, 0.2f, 0}}}, // crystal rows
    {{{0, 1, 0.5f}, {0, 0.8f, 0}, {0, 0.8f, 0.2f}}},
    {{{0.5f, 0, 1}, {0.4f, 0.2f, 0.8f}, {0.6f, 0.2f, 0.8f}}},
    {{{0.5f, 0.5f, 1}, {0.3f, 0.3f, 1}, {0.4f, 0.4f, 1}}},          // sept field
    {{{0.6f, 0.5f, 0.5f}, {0.8f, 0.7f, 0.7f}, {0.7f, 0.6f, 0.6f}}}, // geode field
    {{{1, 0.5f, 0}, {0.8f, 0, 0}, {0.8f, 0.2f, 0}}},                // octagonal tubes
    {{{0, 1, 0.3f}, {0, 0.9f, 0}, {0, 0.9f, 0.2f}}},
    {{{0.5f, 0, 1}, {0.4f, 0.2f, 0.8f}, {0.6f, 0.2f, 0.8f}}},
    {{{1, 0.5f, 0}, {0.8f, 0, 0}, {0.8f, 0.2f, 0}}}, // large octagonal tubes
    {{{0, 1, 0.3f}, {0, 0.9f, 0}, {0, 0.9f, 0.2f}}},
    {{{0.7f, 0, 1}, {0.5f, 0.2f, 0.8f}, {0.7f, 0.2f, 0.8f}}},
    {{{1, 0.5f, 0}, {0.8f, 0, 0}, {0.8f, 0.2f, 0}}}, // grid towers
    {{{0, 1, 0.3f}, {0, 0.9f, 0}, {0, 0.9f, 0.2f}}},
    {{{0.7f, 0, 1}, {0.5f, 0.2f, 0.8f}, {0.7f, 0.2f, 0.8f}}},
    {{{1, 0.5f, 0}, {0.8f, 0.7f, 0}, {0.7f, 0.6f, 0}}}, // gear complex
}};

namespace {

int32_t RandomInt(int32_t n) {
    return platform::Rng().Random(n);
}
float RandomReal() {
    return platform::Rng().RandomFloat();
}

// A piece of the sprite's model at a place, stretched by Scale; its turns keep
// the sprite's defaults until the caller sets them.
TSceneryMesh& Place(TGameState& g, const char* sprite, float x, float y, float z, float sx, float sy,
                    float sz) {
    auto mesh = std::make_unique<TSceneryMesh>(&g);
    mesh->SetSprite(sprite);
    mesh->Position = {x, y, z};
    mesh->WholeSprite().Scale = {sx, sy, sz};
    // The mesh stays where it is on the heap when the list takes its pointer, so the caller can
    // still turn and colour it through this reference.
    TSceneryMesh& placed = *mesh;
    g.Scenery.push_back(std::move(mesh));
    return placed;
}

void Turn(TSceneryMesh& mesh, float yaw, float pitch, float roll) {
    mesh.WholeSprite().RotationParent = {yaw, pitch, roll};
}

void Colour(TSceneryMesh& mesh, float r, float g, float b, float a) {
    mesh.Material.DrawColour = {r, g, b, a};
}

// One of the palette's three colours, chosen at random.
void PaletteColour(TSceneryMesh& mesh, const TTerrainPalette& palette, float alpha) {
    const auto& c = palette[static_cast<size_t>(RandomInt(3))];
    Colour(mesh, c[0], c[1], c[2], alpha);
}

void Grey(TSceneryMesh& mesh) {
    Colour(mesh, 0.5f, 0.5f, 0.5f, 0);
}

void Fog(TGameLevelConfiguration& config, float start, float end) {
    config.FogEnabled = 1;
    config.FogStart = start;
    config.FogEnd = end;
}

// Walks the rows z = 0, dz, 2 dz ... of the level; Row gets z and the row parity k.
template <typename RowFn> void ForEachRow(const TGameLevelConfiguration& config, double dz, RowFn row) {
    // Multiplying by r instead of adding dz up keeps rounding errors from growing along the level.
    // A length of 120 with dz 50 gives rows 0, 50 and 100; a row exactly at the length is left
    // out, and a length of 0 gives none. dz must be above 0, or the loop has no end.
    for (int32_t r = 0;; ++r) {
        const double z = r * dz;
        if (!(z < config.LevelLength)) break;
        row(static_cast<float>(z), r & 1);
    }
}

// The sites from First to Last inclusive; every step used is exact in binary,
// so the sum lands on Last.
template <typename SiteFn> void ForEachSite(float first, float last, float step, SiteFn site) {
    for (float x = first; x <= last; x += step) site(x);
}

} // namespace

void GenerateScenery(TGameState& GameState, TGameLevelConfiguration& Config) {
    GameState.ClearScenery();
    platform::Rng().Randomize();
    // Level 0 or below gets no scenery and keeps its settings; the test also keeps the index below
    // from going negative.
    if (Config.Level <= 0) return;
    using TGenerator = void (*)(TGameState&, TGameLevelConfiguration&);
    static const TGenerator generators[10] = {
        GenerateCrystalField,   GenerateSpikeField, GenerateLoopMaze,  GenerateCrystalRows,
        GenerateLargeOctoTubes, GenerateGridTowers, GenerateSeptField, GenerateGearComplex,
        GenerateOctoTubes,      GenerateGeodeField};
    // The ten fields repeat: level 12 gives (12 - 1) % 10 = 1, the spike field, just as level 2
    // does.
    generators[(Config.Level - 1) % 10](GameState, Config);
}

void GenerateCrystalField(TGameState& GameState, TGameLevelConfiguration& Config) {
    const float f = GameState.FloorDepth = -250;
    Fog(Config, 200, 700);
    Config.BlendScenery = 0;
    const TTerrainPalette& palette = TerrainPalettes[static_cast<size_t>(1 + RandomInt(3))];
    ForEachRow(Config, 50, [&](float z, int32_t) {
        // Rows are 50 apart, so the remainder alternates between 0 and 50 and staggers them: sites
        // run from -600 to 600, then from -550 to 550.
        ForEachSite(std::fmod(z, 100.0f) - 600, 600, 100, [&](float x) {
            if (!(RandomInt(1000) > 400)) return;
            const float y = RandomReal() < 0.7f ? f - 200 : f - 300;
            TSceneryMesh& m = Place(GameState, "SceneryCrystal", x, y, z, 50, 500, 50);
            auto& turns = m.WholeSprite().RotationParent;
            turns[0] = static_cast<float>(RandomInt(60));
            const float roll = static_cast<float>(RandomInt(5));
            turns[2] = x < 0 ? -roll : roll;
            PaletteColour(m, palette, 0);
        });
    });
}

void GenerateCrystalRows(TGameState& GameState, TGameLevelConfiguration& Config) {
    const float f = GameState.FloorDepth = -300;
    Fog(Config, 200, 700);
    Config.BlendScenery = 0;
    const TTerrainPalette& palette = TerrainPalettes[static_cast<size_t>(4 + RandomInt(3))];
    // Rows packed as a hexagonal lattice: every other row sits half a step over.
    const int32_t threshold = Config.TerrainDetail == 0 ? 700 : 500;
    // Rows lie about 21.65 apart and sites 75, with odd rows shifted by 37.5. The nearest site in
    // the next row is then sqrt(37.5 * 37.5 + 21.65 * 21.65) = 43.3 away, as far as the site two
    // rows on. Changing one of these numbers alone breaks the lattice.
    ForEachRow(Config, 50 * std::sqrt(3.0) / 4, [&](float z, int32_t k) {
        ForEachSite(37.5f * k - 400, 400, 75, [&](float x) {
            if (!(RandomInt(1000) > threshold)) return;
            // Shapes a valley along the middle: -500 at x = 0, rising to -300 at 400 on either
            // side, less up to 25 at random.
            const float y = f - 200 + std::fabs(x) / 400 * 200 - RandomReal() * 25;
            TSceneryMesh& m = Place(GameState, "SceneryCrystal", x, y, z, 50, 500, 50);
            PaletteColour(m, palette, 0);
        });
    });
}

void GenerateSeptField(TGameState& GameState, TGameLevelConfiguration& Config) {
    const float f = GameState.FloorDepth = -250;
    Fog(Config, -300, 700);
    Config.BlendScenery = 1;
    const TTerrainPalette& palette = TerrainPalettes[7];
    ForEachRow(Config, 60, [&](float z, int32_t) {
        ForEachSite(-400, 400, 100, [&](float x) {
            const float jx = RandomReal() * 50, jz = RandomReal() * 30;
            const float side = std::fabs(x) / 400;
            // A fan of spines from one point: pitched by j, rolled by i.
            for (int32_t i = -6; i <= 1; ++i)
                for (int32_t j = -3; j <= 3; ++j) {
                    // Keeps about a fifth of the 8 by 7 = 56 spines, around 11 a site.
                    if (!(RandomReal() < 0.2f)) continue;
                    const float y = f + side * 100 - RandomReal() * 25;
                    // The random part grows with the distance from the middle: always 40 at x = 0,
                    // but 40 to 100 at the edges.
                    const float height = 40 + RandomReal() * 60 * side;
                    TSceneryMesh& m = Place(GameState, "ScenerySept", x + jx, y, z + jz, 100, height, 100);
                    // With i from -6 to 1, the roll runs from -60 to 10 degrees on the left and
                    // from 60 to -10 on the right, its mirror image.
                    Turn(m, 0, 15.0f * j, x < 0 ? 10.0f * i : -10.0f * i);
                    PaletteColour(m, palette, 0.9f);
                }
        });
    });
}

void GenerateGeodeField(TGameState& GameState, TGameLevelConfiguration& Config) {
    const float f = GameState.FloorDepth = -250;
    Fog(Config, 100, 700);
    Config.BlendScenery = 0;
    const TTerrainPalette& palette = TerrainPalettes[8];
    ForEachRow(Config, 40, [&](float z, int32_t k) {
        ForEachSite(10.0f * k - 500, 500, 40, [&](float x) {
            const float jx = RandomReal() * 20, jz = RandomReal() * 40;
            // The height follows the site, not the jittered place: the bed rises from -250 in the
            // middle to -125 at x = 500, less up to 10.
            const float y = f + std::fabs(x) / 400 * 100 - RandomReal() * 10;
            const float u = (RandomReal() / 3 + 1) * 20;
            TSceneryMesh& m = Place(GameState, "SceneryGeode", x + jx, y, z + jz, u, u, u);
            m.WholeSprite().RotationParent[0] = static_cast<float>(RandomInt(60));
            PaletteColour(m, palette, 0.9f);
        });
    });
}

namespace {

// Tubes leaning outward from the flight lane, mouths up.
void OctoTubes(TGameState& g, TGameLevelConfiguration& config, int32_t firstPalette, float spacing,
               float jitter, float width) {
    const float f = g.FloorDepth = -250;
    Fog(config, 100, 700);
    config.BlendScenery = 0;
    const TTerrainPalette& palette = TerrainPalettes[static_cast<size_t>(firstPalette + RandomInt(3))];
    ForEachRow(config, spacing, [&](float z, int32_t k) {
        ForEachSite(spacing / 2 * k - 400, 400, spacing, [&](float x) {
            const float jx = RandomReal() * jitter;
            TSceneryMesh& m = Place(g, "SceneryOctoTube", x + jx, f + std::fabs(x) / 400 * 160, z, width,
                                    10 * width, width);
            // The 180 turns the tube over and the rest leans it: 120 degrees at x = -400, 180 in
            // the middle and 240 at 400.
            Turn(m, 0, 0, x / 400 * 60 + 180);
            PaletteColour(m, palette, 0.9f);
        });
    });
}

} // namespace

void GenerateOctoTubes(TGameState& GameState, TGameLevelConfiguration& Config) {
    OctoTubes(GameState, Config, 9, 80, 2, 112);
}

void GenerateLargeOctoTubes(TGameState& GameState, TGameLevelConfiguration& Config) {
    // Spacing, jitter and width are twice those of GenerateOctoTubes; the lean and the rise toward
    // the sides stay the same.
    OctoTubes(GameState, Config, 12, 160, 4, 224);
}

void GenerateGridTowers(TGameState& GameState, TGameLevelConfiguration& Config) {
    const float f = GameState.FloorDepth = -250;
    Fog(Config, 100, 700);
    Config.BlendScenery = 0;
    const TTerrainPalette& palette = TerrainPalettes[static_cast<size_t>(15 + RandomInt(3))];
    ForEachRow(Config, 240, [&](float z, int32_t) {
        // The steps don't reach 500: sites stand at -500, -260, -20, 220 and 460.
        ForEachSite(-500, 500, 240, [&](float x) {
            // One jitter per site, so that a tower's platforms stand over one another and over their posts.
            const float sx = x + RandomReal() * 60, sz = z + RandomReal() * 120;
            for (int32_t n = 0; n <= 4; ++n) {
                // Each of the five levels, going down by 50, has a one in five chance, so about a
                // third of the sites stay empty: 0.8 to the fifth power is 0.33.
                if (!(RandomReal() > 0.8f)) continue;
                TSceneryMesh& grid = Place(GameState, "SceneryGrid", sx, f - 50.0f * n, sz, 96, 96, 96);
                Turn(grid, static_cast<float>(RandomInt(90)), 0, 0);
                PaletteColour(grid, palette, 0.9f);
                // The post is stretched by 2400 and set 2400 lower, so the two numbers belong
                // together.
                TSceneryMesh& post =
                    Place(GameState, "SceneryLink", sx, f - 50.0f * n - 2400, sz, 48, 48, 2400);
                Turn(post, 180, 90, 0);
                Grey(post);
            }
        });
    });
}

void GenerateGearComplex(TGameState& GameState, TGameLevelConfiguration& Config) {
    const float f = GameState.FloorDepth = -250;
    Fog(Config, 100, 700);
    Config.BlendScenery = 0;
    const TTerrainPalette& palette = TerrainPalettes[18];
    ForEachRow(Config, 600, [&](float z, int32_t k) {
        // One complex stands in each row, on alternate sides.
        TSceneryMesh& m =
            Place(GameState, "Scenerygearcomplex2", k == 0 ? -300.0f : 300.0f, f, z, 300, 300, 300);
        m.WholeSprite().RotationParent[0] = static_cast<float>(RandomInt(180));
        PaletteColour(m, palette, 1);
        // A complex is wider than the floor's view: it stays drawn longer on both sides.
        m.NearMargin = -400;
        m.FarMargin = 800;
    });
}

void GenerateSpikeField(TGameState& GameState, TGameLevelConfiguration& Config) {
    Config.FogEnabled = 0;
    Config.BlendScenery = 0;
    const float f = GameState.FloorDepth = -250;
    const TTerrainPalette& palette = TerrainPalettes[0];
    ForEachRow(Config, 50, [&](float z, int32_t) {
        ForEachSite(-400, 400, 50, [&](float x) {
            if (!(RandomInt(1000) > 600)) return;
            auto spike = std::make_unique<TScenerySpike1>(&GameState);
            spike->Position = {x + RandomInt(20) - 10.0f, f, z + RandomInt(20) - 10.0f};
            spike->Size = {RandomInt(5) + 25.0f, 0, RandomInt(5) + 25.0f};
            const float ax = x + RandomInt(400) - 200.0f;
            // The apex height is absolute, from -50 to -21, not measured from the floor: above a
            // floor of -250 a spike rises 200 to 229. Moving the floor alone would change the
            // length of the spikes.
            const float ay = RandomInt(30) - 50.0f;
            const float az = z + RandomInt(100) - 50.0f;
            spike->Apex = {ax, ay, az};
            // It takes no arguments, so place, size and apex must already be in the spike's
            // fields.
            spike->ComputeNormals();
            const auto& c = palette[static_cast<size_t>(RandomInt(3))];
            const float b = RandomReal() / 4 + 0.75f;
            spike->Colour = {c[0] * b, c[1] * b, c[2] * b, 1};
            GameState.Scenery.push_back(std::move(spike));
        });
    });
}

TLoopMazeCells::TLoopMazeCells(int32_t Count) : cells_(static_cast<size_t>(Count > 0 ? Count : 0)) {}

TLoopMazeCells::TCell TLoopMazeCells::Get(int32_t Number) const {
    // Outside the grid lies an empty cell, so the maze passes can look past an edge without a
    // check of their own.
    if (Number < 0 || Number >= Count()) return TCell{};
    return cells_[static_cast<size_t>(Number)];
}

TLoopMazeCells::TCell& TLoopMazeCells::At(int32_t Row, int32_t Column) {
    const int32_t number = Row * Columns + Column;
    if (number < 0 || number >= Count()) {
        // Writes outside the grid go to one scratch cell, emptied on each such call, and are lost.
        // A column past the end of its row isn't caught here: row 0, column 12 is row 1, column 0.
        scratch_ = TCell{};
        return scratch_;
    }
    return cells_[static_cast<size_t>(number)];
}

void GenerateLoopMaze(TGameState& GameState, TGameLevelConfiguration& Config) {
    Fog(Config, 200, 700);
    Config.BlendScenery = 0;
    const double length = Config.LevelLength;
    const int32_t rows = length > 0 ? static_cast<int32_t>(std::trunc(length / 100)) : 0;
    // Rows are whole but the cell count isn't rounded to them: a length of 250 gives 2 rows and 30
    // cells. The 6 cells of the third row are never filled, so drawing that row places nothing.
    TLoopMazeCells cells(length > 0 ? static_cast<int32_t>(std::trunc(length / 100 * 12)) : 0);
    constexpr int32_t columns = TLoopMazeCells::Columns;

    struct TPass {
        float Floor, OffsetX, OffsetZ, RingChance;
    };
    // Two layers: an upper one dense with rings and a sparser one below, half a cell over.
    for (const TPass& pass : {TPass{-250, 0, 0, 0.5f}, TPass{-500, 50, 50, 0.2f}}) {
        // The lower layer runs last, so the level ends up with its floor at -500.
        GameState.FloorDepth = pass.Floor;
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t j = 0; j < columns; ++j) {
                TLoopMazeCells::TCell& cell = cells.At(r, j);
                // The grid still holds the layer before, so links, turns and bends must be wiped
                // along with the ring. The rings are all drawn before the next pass, which looks
                // at neighbours ahead.
                cell = TLoopMazeCells::TCell{};
                cell.Ring = RandomReal() < pass.RingChance ? 1 : 0;
            }
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t j = 0; j < columns - 1; ++j) {
                TLoopMazeCells::TCell& cell = cells.At(r, j);
                if (cell.Ring == 0) continue;
                // A link is stored once, in the ring it starts from, and needs a ring at its other
                // end. The loop stops before the last column, so no link starts there.
                if (cells.Get(r, j + 1).Ring != 0 && RandomReal() < 0.7f) cell.LinkRight = 1;
                if (cells.Get(r + 1, j).Ring != 0 && RandomReal() < 0.7f) cell.LinkAhead = 1;
            }
        // Starts at 1 because incoming links are stored in the cells to the left and behind; the
        // first row and column never turn.
        for (int32_t r = 1; r < rows; ++r)
            for (int32_t j = 1; j < columns; ++j) {
                TLoopMazeCells::TCell& cell = cells.At(r, j);
                const bool across = cell.LinkRight != 0 || cells.Get(r, j - 1).LinkRight != 0;
                const bool along = cell.LinkAhead != 0 || cells.Get(r - 1, j).LinkAhead != 0;
                if (across && !along) {
                    cell.TurnX = 1;
                } else if (along && !across) {
                    // Rings turn more often toward the sides.
                    if (RandomReal() < std::fabs(j / 12.0f * 2 - 1)) cell.TurnZ = 1;
                }
            }
        const auto plainRing = [](const TLoopMazeCells::TCell& c) {
            return c.Ring != 0 && c.TurnX == 0 && c.TurnZ == 0;
        };
        // Must follow the turns, since an empty cell bends only toward a ring that wasn't turned.
        for (int32_t r = 1; r < rows; ++r)
            for (int32_t j = 1; j < columns - 1; ++j) {
                TLoopMazeCells::TCell& cell = cells.At(r, j);
                if (cell.Ring != 0) continue;
                if (plainRing(cells.Get(r, j + 1))) cell.BendRight = 1;
                if (plainRing(cells.Get(r, j - 1))) cell.BendLeft = 1;
            }

        static const float ringColours[3][3] = {{0.8f, 0.2f, 0}, {0.8f, 0, 0}, {1, 0.5f, 0}};
        for (int32_t r = 0; r * 100.0 < length; ++r) {
            // Thirteen positions over twelve columns: the last shows the first
            // cell of the next row, and past the last row an empty one.
            for (int32_t c = 0; c <= columns; ++c) {
                const TLoopMazeCells::TCell cell = cells.Get(r * columns + c);
                const float x = -600.0f + 100.0f * c + pass.OffsetX, y = pass.Floor,
                            z = 100.0f * r + pass.OffsetZ;
                if (cell.Ring != 0) {
                    TSceneryMesh& ring = Place(GameState, "SceneryLoop", x, y, z, 40, 40, 40);
                    const float* colour = ringColours[RandomInt(3)];
                    Colour(ring, colour[0], colour[1], colour[2], 0);
                    if (cell.TurnZ != 0) ring.WholeSprite().RotationParent[2] = 90;
                    if (cell.TurnX != 0) ring.WholeSprite().RotationParent[1] = 90;
                    if (cell.LinkRight != 0) {
                        // Sits halfway between two rings 100 apart. A link's length runs along z,
                        // so this one needs the yaw of 90 and the one ahead doesn't.
                        TSceneryMesh& link = Place(GameState, "SceneryLink", x + 50, y, z, 40, 40, 20);
                        link.WholeSprite().RotationParent[0] = 90;
                        Grey(link);
                    }
                    if (cell.LinkAhead != 0) Grey(Place(GameState, "SceneryLink", x, y, z + 50, 40, 40, 20));
                } else if (cell.BendRight != 0) {
                    // A cell with plain rings on both sides takes this branch alone and gets no
                    // left bend.
                    TSceneryMesh& bend = Place(GameState, "Scenery90deg", x + 65, y, z, 20, 20, 20);
                    Turn(bend, 180, 90, 0);
                    Grey(bend);
                    TSceneryMesh& pillar =
                        Place(GameState, "SceneryLink", x + 32.5f, y - 2030, z, 40, 40, 2000);
                    Turn(pillar, 180, 90, 0);
                    Grey(pillar);
                } else if (cell.BendLeft != 0) {
                    // Not an exact mirror of the right side: 67.5 and 35.5 here stand against 65
                    // and 32.5 there, so flipping the sign of those offsets won't give these.
                    TSceneryMesh& bend = Place(GameState, "Scenery90deg", x - 67.5f, y, z, 20, 20, 20);
                    Turn(bend, 0, 90, 0);
                    Grey(bend);
                    TSceneryMesh& pillar =
                        Place(GameState, "SceneryLink", x - 35.5f, y - 2030, z, 40, 40, 2000);
                    Turn(pillar, 180, 90, 0);
                    Grey(pillar);
                }
            }
        }
    }
}
