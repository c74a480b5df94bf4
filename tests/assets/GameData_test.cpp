// The game's own data as the build lays it out beside the program: every model
// goes through the real model reader without a notice and without a warning of
// its own, the sprite file compiles through the real loader with those models,
// and every name the game's code looks up resolves to something that works.
//
// No rendering context exists here, so the texture cache cannot make texture
// objects: the one warning a model may give is that its texture could not be
// loaded, and then only for a picture the texture list holds. The GL tests
// load the same data with real textures and allow no warning at all.
#include "assets/ACUtility.h"
#include "assets/VRML.h"
#include "platform/IniFile.h"
#include "platform/LogSink.h"
#include "platform/Notifier.h"
#include "platform/Text.h"
#include "sprites/SpriteScripter.h"
#include "tests/support/ModelChecks.h"
#include "tests/support/PowerUpRows.h"
#include "world/typedefs.h"
#include "tests/support/GlobalsGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string Bin = MIRVOLAN_BINARY_DIR;
const std::string Meshes = Bin + "/Meshes/";

std::vector<std::string> ModelFiles() {
    std::vector<std::string> files;
    if (fs::is_directory(Meshes))
        for (const auto& e : fs::directory_iterator(Meshes))
            if (e.path().extension() == ".wrl") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The picture files the texture list names, in upper case.
std::set<std::string> ListedPictures() {
    platform::TIniFile list(Bin + "/Textures/Game/Textures.ini");
    std::set<std::string> files;
    for (const std::string& s : list.SectionNames())
        files.insert(platform::UpperCase(list.ReadString(s, "texture", "")));
    return files;
}

// Every line above level 0, except the warning of a texture that only the
// missing rendering context kept from loading.
std::string UnexpectedLines(const platform::TMemoryLogSink& log, const std::set<std::string>& pictures) {
    std::string out;
    for (const auto& l : log.Lines) {
        if (l.Level == 0) continue;
        const std::string head = "Texture \"", tail = "\" could not be loaded.";
        if (l.Level == 1 && l.Text.rfind(head, 0) == 0 && l.Text.size() > head.size() + tail.size() &&
            l.Text.compare(l.Text.size() - tail.size(), tail.size(), tail) == 0) {
            std::string file = l.Text.substr(head.size(), l.Text.size() - head.size() - tail.size());
            if (pictures.count(platform::UpperCase(file)) && fs::exists(Bin + "/Textures/Game/" + file))
                continue;
        }
        out += "[" + std::to_string(l.Level) + "] " + l.Text + "\n";
    }
    return out;
}

// Polygons of one shape object that close up (every edge met once each way)
// must enclose a positive volume: their corners run counter-clockwise seen
// from outside, the way the game draws front faces. Open surfaces are passed over.
std::string WindingFault(const TACObject& o) {
    if (!o.Vertices || o.Surfaces.empty()) return "";
    auto key = [&](int16_t v) {
        const auto& p = (*o.Vertices)[size_t(v)];
        return std::array<long long, 3>{std::llround(p[0] * 1e4), std::llround(p[1] * 1e4),
                                        std::llround(p[2] * 1e4)};
    };
    std::map<std::pair<std::array<long long, 3>, std::array<long long, 3>>, int> edges;
    double volume = 0;
    for (const TACSurface& s : o.Surfaces) {
        const size_t n = s.Refs.size();
        for (size_t i = 0; i < n; ++i) {
            auto a = key(s.Refs[i].Vertex), b = key(s.Refs[(i + 1) % n].Vertex);
            if (a != b) ++edges[{a, b}];
        }
        const auto& p0 = (*o.Vertices)[size_t(s.Refs[0].Vertex)];
        for (size_t i = 1; i + 1 < n; ++i) {
            const auto& p1 = (*o.Vertices)[size_t(s.Refs[i].Vertex)];
            const auto& p2 = (*o.Vertices)[size_t(s.Refs[i + 1].Vertex)];
            volume += p0[0] * (p1[1] * p2[2] - p1[2] * p2[1]) - p0[1] * (p1[0] * p2[2] - p1[2] * p2[0]) +
                      p0[2] * (p1[0] * p2[1] - p1[1] * p2[0]);
        }
    }
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) return ""; // not a closed surface
    }
    return volume > 0 ? "" : "a closed part whose faces run inward";
}

class GameData : public testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(Meshes + "sprites.txt")) GTEST_SKIP() << "the data folder has not been built";
    }
    // The sprite file compiled with the game's models; nullptr when it fails.
    TSpriteDatabase* Sprites() {
        if (!db_) {
            db_ = std::make_unique<TSpriteDatabase>(nullptr);
            db_->ModelFolder = Meshes;
            loaded_ = db_->LoadScript(Meshes + "sprites.txt");
        }
        return loaded_ == 0 ? db_.get() : nullptr;
    }
    int32_t LoadResult() {
        Sprites();
        return loaded_;
    }

    testsupport::GlobalsGuard Globals; // before what is built on it, so it restores last
    platform::TMemoryLogSink& Log = Globals.Log;
    platform::TRecordingNotifier& Notices = Globals.Notices;

private:
    std::unique_ptr<TSpriteDatabase> db_;
    int32_t loaded_ = 0;
};

TEST_F(GameData, EveryModelFileReadsCleanlyIntoASoundModel) {
    const std::vector<std::string> files = ModelFiles();
    ASSERT_FALSE(files.empty());
    const std::set<std::string> pictures = ListedPictures();
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Log.Lines.clear();
        Notices.Notices.clear();
        std::unique_ptr<TMesh> mesh;
        ASSERT_NO_THROW(mesh = TMesh::Create(nullptr, 1, file));
        EXPECT_TRUE(Notices.Notices.empty()) << Notices.Notices.front().Text;
        EXPECT_EQ(UnexpectedLines(Log, pictures), "");
        EXPECT_EQ(testsupport::ModelFaults(*mesh), "");
        ASSERT_TRUE(mesh->Root);
        ASSERT_FALSE(mesh->Root->Kids.empty());
        const float extent =
            std::max({mesh->MaxX - mesh->MinX, mesh->MaxY - mesh->MinY, mesh->MaxZ - mesh->MinZ});
        EXPECT_NEAR(extent, 2.0f, 1e-3f);

        std::set<std::string> names;
        for (const auto& c : mesh->Root->Kids) {
            EXPECT_FALSE(c->Name.empty()) << "a component without a DEF name";
            EXPECT_TRUE(names.insert(c->Name).second) << "two components called " << c->Name;
            ASSERT_FALSE(c->Kids.empty()) << c->Name << " has no shapes";
            for (const auto& shape : c->Kids) {
                EXPECT_GT(shape->SurfaceCount(), 0) << c->Name;
                EXPECT_EQ(WindingFault(*shape), "") << c->Name;
                for (const TACSurface& s : shape->Surfaces) ASSERT_GT(s.Material, 0) << c->Name;
            }
        }
        for (const auto& m : mesh->Materials) {
            if (!m->TextureFile.empty()) {
                EXPECT_TRUE(pictures.count(platform::UpperCase(m->TextureFile))) << m->TextureFile;
            }
        }

        // What the files spell out: the reader applies no VRML defaults, so
        // colours and texture coordinates are written for every shape, and
        // smooth shapes carry their normals.
        TVRMLScene scene(file);
        for (TVRMLBaseNode* top : scene.TopLevel) {
            auto* t = dynamic_cast<TVRMLTransformNode*>(top);
            ASSERT_TRUE(t && t->Children) << "only Transforms with children at the top";
            for (TVRMLBaseNode* child : *t->Children) {
                auto* shape = dynamic_cast<TVRMLShapeNode*>(child);
                ASSERT_TRUE(shape && shape->Appearance && shape->Appearance->Material && shape->Geometry)
                    << t->Name;
                const TVRMLMaterialNode& m = *shape->Appearance->Material;
                EXPECT_GT(m.DiffuseColor[0] + m.DiffuseColor[1] + m.DiffuseColor[2], 0) << m.Name;
                const TVRMLIndexedFaceSetNode& f = *shape->Geometry;
                EXPECT_TRUE(f.TexCoordNode) << m.Name;
                EXPECT_EQ(f.TexCoordIndex.size(), f.CoordIndex.size()) << m.Name;
                if (m.Name.find("(SMOOTH)") != std::string::npos) {
                    EXPECT_TRUE(f.NormalNode) << m.Name;
                    EXPECT_EQ(f.NormalIndex.size(), f.CoordIndex.size()) << m.Name;
                }
            }
        }
    }
}

TEST_F(GameData, SpriteFileCompilesWithEveryModelAndItsComponents) {
    ASSERT_EQ(LoadResult(), 0) << UnexpectedLines(Log, {});
    EXPECT_TRUE(Notices.Notices.empty());
    EXPECT_EQ(UnexpectedLines(Log, ListedPictures()), "");
    for (const auto& bucket : Sprites()->Buckets)
        for (const auto& p : bucket) {
            SCOPED_TRACE(p->Name);
            // Without a model and a scale an object is invisible and cannot be hit.
            ASSERT_TRUE(p->Mesh);
            EXPECT_FALSE(p->ModelName.empty());
            for (float s : p->DefaultScale) EXPECT_GT(s, 0);
            // Every component a script moves is a top-level part of the model.
            for (const auto& b : p->Behaviours)
                for (const auto& t : b->Threads)
                    for (const auto& f : t->Fixups)
                        EXPECT_GE(p->FindComponent(f->ComponentName), 0) << f->ComponentName;
        }
}

TEST_F(GameData, EveryNameTheCodeBindsIsASprite) {
    ASSERT_TRUE(Sprites());
    std::vector<std::string> names = {"raven3",
                                      "sphere1",
                                      "fly1",
                                      "bigcheese",
                                      "alienman1",
                                      "alienman2",
                                      "bomb1",
                                      "big_missile",
                                      "homingmissile",
                                      "badhomingmissile",
                                      "Nuke",
                                      "AerialBomb",
                                      "HiExAerialBomb",
                                      "AreaMine",
                                      "pod1",
                                      "pod2",
                                      "pod3",
                                      "defaultpowerup",
                                      "SceneryCrystal",
                                      "ScenerySept",
                                      "SceneryGeode",
                                      "SceneryOctoTube",
                                      "SceneryGrid",
                                      "SceneryLink",
                                      "Scenerygearcomplex2",
                                      "SceneryLoop",
                                      "Scenery90deg"};
    for (const auto& row : TPowerUpData) names.push_back(row.SpriteName);
    for (const std::string& n : names) EXPECT_TRUE(Sprites()->FindPrototype(n)) << n;
    // Each pod has one behaviour per side of the ship, and a default one for
    // the fresh instance an upgrade makes.
    for (const char* pod : {"pod1", "pod2", "pod3"}) {
        TSpritePrototype* p = Sprites()->FindPrototype(pod);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Behaviours.size(), 2u) << pod;
        EXPECT_EQ(p->DefaultBehaviour, 0) << pod;
    }
}

TEST_F(GameData, EveryWaveClassHasASpriteOnTheFirstLevelItCanCome) {
    ASSERT_TRUE(Sprites());
    auto earliest = [&](uint8_t aiClass) {
        float best = 1e9f;
        for (const auto& bucket : Sprites()->Buckets)
            for (const auto& p : bucket)
                if (p->AIClass == aiClass) best = std::min(best, p->FirstAppearance);
        return best;
    };
    // Random waves come from progress level + 0 to level + 6240/7000.
    const float lastWave = 6240.0f / 7000.0f;
    for (const auto& row : TAIClassStrings) {
        if (row.AIClass == 0 || row.RandomSpawn == 0) continue;
        if (row.AIClass >= 6 && row.AIClass <= 9) {
            // No alien exists for these classes: a sprite of one would make empty waves.
            EXPECT_EQ(earliest(row.AIClass), 1e9f) << row.Name;
            continue;
        }
        int level = 1;
        while (level + lastWave < row.MinProgress) ++level;
        EXPECT_LE(earliest(row.AIClass), level + lastWave) << row.Name;
    }
    // Levels end with the boss classes in the order 10, 12, 13, 11, at progress level + 6500/7000.
    const std::pair<uint8_t, int> bosses[] = {{10, 1}, {12, 2}, {13, 3}, {11, 4}};
    for (auto [aiClass, level] : bosses)
        EXPECT_LE(earliest(aiClass), level + 6500.0f / 7000.0f) << int(aiClass);
    // The cheesewire boss finds its laser datums in the model of "bigcheese",
    // so the wave's sprite is that one.
    EXPECT_EQ(Sprites()->FindPrototype("bigcheese")->AIClass, 12);
}

TEST_F(GameData, AliensThatFireOrTauntNameSoundsThatExist) {
    ASSERT_TRUE(Sprites());
    for (const auto& bucket : Sprites()->Buckets)
        for (const auto& p : bucket) {
            SCOPED_TRACE(p->Name);
            for (const auto& s : p->Sounds)
                EXPECT_TRUE(fs::exists(Bin + "/sounds/" + s->SoundName + ".wav")) << s->SoundName;
            // Line aliens drop bombs, squadrons and the second gun boss fire missiles: sound line 0.
            if (p->AIClass == 1 || p->AIClass == 2 || p->AIClass == 11) {
                EXPECT_TRUE(p->GetSound(0));
            }
            // Homers taunt with lines 0 and 1.
            if (p->AIClass == 3) {
                EXPECT_TRUE(p->GetSound(0) && p->GetSound(1));
            }
            if (!p->PrimaryWeapon.empty()) {
                TSpritePrototype* w = Sprites()->FindPrototype(p->PrimaryWeapon);
                ASSERT_TRUE(w) << p->PrimaryWeapon;
                EXPECT_TRUE(w->Mesh);
            }
        }
}

TEST_F(GameData, PowerUpSpritesKeepThePowerUpTablesLevels) {
    ASSERT_TRUE(Sprites());
    // At start-up a power-up sprite's non-zero first appearance replaces the
    // game's first level; left at the default 1 it would let every power-up
    // drop from the first level on. Whichever of the two wins, aliens must
    // first drop each power-up on the level the table is meant to hold.
    for (size_t i = 0; i < TPowerUpData.size(); ++i) {
        const testsupport::TPowerUpRow& want = testsupport::kPowerUpRows[i];
        TSpritePrototype* p = Sprites()->FindPrototype(want.SpriteName);
        ASSERT_TRUE(p) << want.SpriteName;
        const float level = p->FirstAppearance != 0 ? p->FirstAppearance : TPowerUpData[i].MinLevel;
        EXPECT_EQ(level, want.MinLevel)
            << want.SpriteName << ": the sprite file gives " << p->FirstAppearance;
    }
}

TEST_F(GameData, CheesewireDatumsLieWhereTheirBeamsPoint) {
    ASSERT_TRUE(Sprites());
    TSpritePrototype* p = Sprites()->FindPrototype("bigcheese");
    ASSERT_TRUE(p && p->Mesh);
    // Beam i is drawn from datum i out along -x, -z, +x, +z of the model, and
    // hits along the line from the opposite datum through it.
    const std::array<std::array<float, 2>, 4> out = {{{-1, 0}, {0, -1}, {1, 0}, {0, 1}}};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "_DATUMlaser" + std::to_string(i + 1);
        ASSERT_GE(p->FindComponent(name), 0) << name;
        TACObject* d = p->Mesh->FindObject(name);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->IsDatum, 1);
        EXPECT_GT(d->Centre[0] * out[size_t(i)][0] + d->Centre[2] * out[size_t(i)][1], 0.8f) << name;
        EXPECT_NEAR(d->Centre[0] * out[size_t(i)][1] - d->Centre[2] * out[size_t(i)][0], 0, 0.05f) << name;
    }
}

TEST_F(GameData, EachBossSpriteHasItsClassShieldsAndTheRoomItsCodeNeeds) {
    ASSERT_TRUE(Sprites());
    struct Boss {
        const char* name;
        uint8_t aiClass;
    };
    for (const Boss& b :
         {Boss{"gunboss", 10}, Boss{"warlord", 11}, Boss{"bigcheese", 12}, Boss{"hive", 13}}) {
        SCOPED_TRACE(b.name);
        TSpritePrototype* p = Sprites()->FindPrototype(b.name);
        ASSERT_TRUE(p && p->Mesh);
        EXPECT_EQ(p->AIClass, b.aiClass);
        // Shields to last a fight against a fully armed ship; they regenerate 10 a second.
        EXPECT_GE(p->DefaultShields, 1000);
    }
    // The missile boss docks its missiles in 4 x 4 grids about (+-12.5, +-1)
    // world units from its centre: its racks reach that far out and that high.
    TSpritePrototype* hive = Sprites()->FindPrototype("hive");
    TACObject* racks = hive->Mesh->FindObject("racks");
    ASSERT_TRUE(racks);
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const auto& kid : racks->Kids)
        if (kid->Vertices)
            for (const TVertex3& v : *kid->Vertices)
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], (v[size_t(a)] + racks->Centre[size_t(a)]) *
                                                hive->DefaultScale[size_t(a)]);
                    hi[a] = std::max(hi[a], (v[size_t(a)] + racks->Centre[size_t(a)]) *
                                                hive->DefaultScale[size_t(a)]);
                }
    EXPECT_LE(lo[0], -14.0f);
    EXPECT_GE(hi[0], 14.0f);
    EXPECT_LE(lo[1], -2.5f);
    EXPECT_GE(hi[1], 2.5f);
}

TEST_F(GameData, ShipAndMissilesLieNoseAlongMinusXForTheCodeThatDrawsThem) {
    ASSERT_TRUE(Sprites());
    // The ship draws its engine glows at x = Size.z / 5, y = +-Size.x / 50 in
    // its scaled model frame: the tail, beside the centre line.
    TSpritePrototype* ship = Sprites()->FindPrototype("raven3");
    ASSERT_TRUE(ship && ship->Mesh);
    const TMesh& m = *ship->Mesh;
    const float sizeX = (m.MaxX - m.MinX) * ship->DefaultScale[0],
                sizeZ = (m.MaxZ - m.MinZ) * ship->DefaultScale[2];
    const float glowX = sizeZ / 5, glowY = sizeX / 50;
    EXPECT_GT(glowX, m.MinX + 0.7f * (m.MaxX - m.MinX));
    EXPECT_LT(glowX, m.MaxX);
    EXPECT_LT(glowY, 0.5f * m.MaxY);
    // The nose is at -x: the model is longest along x and its exhaust is at +x.
    for (const char* name : {"raven3", "big_missile", "homingmissile", "badhomingmissile"}) {
        TSpritePrototype* p = Sprites()->FindPrototype(name);
        ASSERT_TRUE(p && p->Mesh);
        TMesh& mm = *p->Mesh;
        EXPECT_NEAR(mm.MaxX - mm.MinX, 2.0f, 1e-3f) << name;
        TACObject* exhaust = mm.FindObject(std::string(name) == "raven3" ? "burners" : "flame");
        ASSERT_TRUE(exhaust) << name;
        EXPECT_GT(exhaust->Centre[0], 0.5f) << name;
        EXPECT_EQ(p->DefaultRotation, (std::array<float, 3>{90, -90, 0})) << name;
    }
}

TEST_F(GameData, AnimatedSpritesMoveTheirPartsAndStayFinite) {
    ASSERT_TRUE(Sprites());
    for (const auto& bucket : Sprites()->Buckets)
        for (const auto& p : bucket) {
            if (p->Behaviours.empty()) continue;
            SCOPED_TRACE(p->Name);
            for (int32_t behaviour = 0; behaviour < int32_t(p->Behaviours.size()); ++behaviour) {
                auto inst = Sprites()->CreateInstance(p.get(), 0);
                inst->SetBehaviour(behaviour);
                bool moved = false;
                std::vector<TACLocalAttributes> first;
                std::vector<float> firstVars;
                for (int frame = 0; frame < 150; ++frame) {
                    inst->Update(1.0f / 30);
                    for (float v : inst->Variables) ASSERT_TRUE(std::isfinite(v));
                    for (const auto& a : inst->Attributes)
                        for (const auto* xyz :
                             {&a.RotationParent, &a.RotationLocal, &a.Scale, &a.Translation})
                            for (float v : *xyz) ASSERT_TRUE(std::isfinite(v));
                    if (frame == 2) {
                        first = inst->Attributes;
                        firstVars = inst->Variables;
                    } else if (frame > 2) {
                        for (size_t k = 1; k < inst->Attributes.size(); ++k) {
                            const auto &a = inst->Attributes[k], &b = first[k];
                            if (a.Visible != b.Visible || a.RotationLocal != b.RotationLocal ||
                                a.RotationParent != b.RotationParent || a.Scale != b.Scale ||
                                a.Translation != b.Translation)
                                moved = true;
                        }
                        for (size_t k = 0; k < 3; ++k)
                            if (inst->Variables[k] != firstVars[k]) moved = true;
                    }
                }
                EXPECT_TRUE(moved) << "behaviour " << behaviour << " moves nothing";
            }
        }
}

} // namespace
