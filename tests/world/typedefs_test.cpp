/*
 * Pins the contents of the lookup tables in world/typedefs.h and the results of the functions that
 * search them. Some tests probe a lookup with chosen keys, hits and misses alike; others walk a
 * whole table and check rules tied to row position, so inserting or reordering rows breaks them.
 * The power-up table is also compared cell by cell with a separate copy in the test support
 * header. The tests share no fixture and can run in any order.
 */
#include "world/typedefs.h"

#include "tests/support/PowerUpRows.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

TEST(AIClassTable, LookupIsCaseBlindAndTakesTheFirstRow) {
    struct Case {
        const char* Word;
        int32_t Row;
        // Row and class differ on purpose in the first two cases (row 4 holds class 5, row 5 class
        // 4), so mixing up the two numbers fails. "bos" and "homer " show that neither a prefix
        // nor a trailing space is forgiven.
        int32_t Class;
    } cases[] = {{"ERRATICS", 4, 5},      {"LeViAtHaN", 5, 4}, {"none", 0, 0},
                 {"MissileBoss", 13, 13}, {"boss", 10, 10},    {"boss2", 11, 11},
                 {"bos", -1, -1},         {"", -1, -1},        {"homer ", -1, -1}};
    for (const auto& c : cases) {
        int32_t row = FindAIClassRow(c.Word);
        EXPECT_EQ(row, c.Row) << c.Word;
        // A miss is -1, which as size_t would index far outside the table.
        if (row >= 0) {
            EXPECT_EQ(TAIClassStrings[static_cast<size_t>(row)].AIClass, c.Class) << c.Word;
        }
    }
}

TEST(AIClassTable, RowsThatDifferFromTheirNeighbours) {
    // The f suffix matters: the comparison is exact, and 3.8 as a double differs from the stored
    // float.
    EXPECT_EQ(TAIClassStrings[5].MinProgress, 3.8f);
    for (size_t i = 0; i < TAIClassStrings.size(); ++i) {
        const auto& r = TAIClassStrings[i];
        ASSERT_NE(r.Name, nullptr) << i;
        EXPECT_EQ(r.RandomSpawn, i >= 10 ? 0 : 1) << r.Name << ": only the bosses never spawn at random";
        EXPECT_EQ(r.Group, (i == 4 || i == 5) ? 1 : 0) << r.Name;
        EXPECT_EQ(r.Interval, r.Group == 1 ? 1.0f : 0.5f) << r.Name;
    }
    EXPECT_EQ(GroupFactors[0], 0.0f);
    EXPECT_EQ(GroupFactors[1], 1.0f);
}

TEST(PowerUpTable, LookupByType) {
    EXPECT_EQ(FindPowerUpRow(30), -1);
    EXPECT_EQ(FindPowerUpRow(0), -1);
    EXPECT_EQ(FindPowerUpRow(-1), -1);
    // Type 23 sits in row 28, so a row can't be computed from its type.
    EXPECT_EQ(FindPowerUpRow(23), 28);
    EXPECT_EQ(FindPowerUpRow(1), 0);
    EXPECT_EQ(FindPowerUpRow(2), 4);
    EXPECT_EQ(FindPowerUpRow(16), 24);
}

TEST(PowerUpTable, EveryTypeOnceAndPayloadsLast) {
    std::set<int32_t> types;
    for (size_t i = 0; i < TPowerUpData.size(); ++i) {
        const auto& r = TPowerUpData[i];
        ASSERT_NE(r.Name, nullptr) << i;
        ASSERT_NE(r.SpriteName, nullptr) << i;
        types.insert(r.PowerUpType);
        EXPECT_EQ(r.IsPayload, i >= 24 ? 1 : 0) << r.Name;
        EXPECT_EQ(r.DisplayObject, nullptr) << r.Name;
        // The round trip also catches duplicates: a type held by two rows finds just one of them.
        EXPECT_EQ(FindPowerUpRow(r.PowerUpType), static_cast<int32_t>(i)) << r.Name;
    }
    // 29 distinct whole numbers with least 1 and greatest 29 leave no gap in the range.
    EXPECT_EQ(types.size(), 29u);
    EXPECT_EQ(*types.begin(), 1);
    EXPECT_EQ(*types.rbegin(), 29);
    EXPECT_EQ(TPowerUpData[6].MinLevel, 1.6f);
    EXPECT_STREQ(TPowerUpData[28].Name, "Hi-Explosive Aerial Bombs");
    EXPECT_STREQ(TPowerUpData[15].SpriteName, "L1_control");
    EXPECT_EQ(TPowerUpData[28].Family, 9);
    EXPECT_EQ(TPowerUpData[28].PowerLevel, 2);
}

TEST(PowerUpTable, EveryRowInItsPlaceWithEachColumn) {
    // Drops, collection, the power-up model and the Payload Bay each read
    // other columns of a row: one wrong cell shows up in only one of them.
    for (size_t i = 0; i < TPowerUpData.size(); ++i) {
        const TPowerUpDataRecord& r = TPowerUpData[i];
        // Rows pair up by index, so the expected table needs at least as many rows as
        // TPowerUpData.
        const testsupport::TPowerUpRow& want = testsupport::kPowerUpRows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " " << want.Name);
        EXPECT_EQ(r.PowerUpType, want.PowerUpType);
        EXPECT_EQ(r.MinLevel, want.MinLevel);
        EXPECT_EQ(r.PowerLevel, want.PowerLevel);
        EXPECT_EQ(r.Family, want.Family);
        EXPECT_EQ(r.IsPayload, want.IsPayload);
        // Building a std::string from null is undefined, so this stops the test first.
        ASSERT_TRUE(r.Name && r.SpriteName);
        EXPECT_EQ(std::string(r.Name), want.Name);
        EXPECT_EQ(std::string(r.SpriteName), want.SpriteName);
    }
}

TEST(KeyNames, RowsAndTheCharacterFallback) {
    struct Case {
        int32_t Code;
        const char* Name;
    } cases[] = {{112, "F1"},       {135, "F24"},      {123, "F12"},
                 {254, "Clear"},    {12, "Clear key"}, {2, "Right mouse button"},
                 {32, "Space bar"}, {65, "A"},         {97, "Keypad 1"},
                 {0x5A, "Z"},       {0x30, "0"},       {0x141, "A"},
                 {0xDE, "\xDE"},    {186, "\xBA"}};
    for (const auto& c : cases) EXPECT_EQ(KeyCodeName(c.Code), c.Name) << c.Code;
}

TEST(KeyNames, NinetyDistinctCodes) {
    std::set<int32_t> codes;
    for (const auto& row : TKeyCodeName) {
        ASSERT_NE(row.Name, nullptr);
        // insert reports false in second for a code already seen.
        EXPECT_TRUE(codes.insert(row.KeyCode).second) << row.KeyCode;
    }
    EXPECT_EQ(codes.size(), 90u);
    EXPECT_EQ(TKeyCodeName[0].KeyCode, 2);
    EXPECT_EQ(TKeyCodeName[89].KeyCode, 254);
}

TEST(LevelConfiguration, StartsZeroFilled) {
    // Declared without braces, so the zeros must come from the type itself.
    TGameLevelConfiguration c;
    EXPECT_EQ(c.Level, 0);
    EXPECT_EQ(c.LevelLength, 0);
    EXPECT_EQ(c.FogEnabled, 0);
    EXPECT_EQ(c.FogStart, 0);
    EXPECT_EQ(c.FogEnd, 0);
    EXPECT_EQ(c.TerrainDetail, 0);
    EXPECT_EQ(c.BlendScenery, 0);
}
