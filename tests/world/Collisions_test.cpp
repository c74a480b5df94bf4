/*
 * Drives the world's collision, blast and ray code with small hand-built scenes and checks the
 * shields, damage, flags, score and glows they leave. Most tests place objects through the
 * fixture's helpers, run one pass with DetectCollisions and then read results through raw
 * pointers, which stay good only until dead objects are removed. The ship starts far off at z
 * -100, so a test that needs it must move it first. The last part restates the passes as plain
 * nested loops, builds the same seeded crowd in two worlds and requires both to end in the same
 * state.
 */
#include "tests/support/WorldFixture.h"

#include "platform/Random.h"
#include "sprites/SpriteScripter.h"

#include <cmath>

using testsupport::ProbeNasty;
using testsupport::ProbeWeapon;
using testsupport::WorldFixture;

namespace {

class CollisionsTest : public WorldFixture {
protected:
    // The base SetUp has to come first, because the ship is built from World. SetNewShip takes
    // ownership, so `ship` is only a borrowed pointer into the world. Size, position and shields
    // are set before RelistShip, and Crowd keeps the same order.
    void SetUp() override {
        WorldFixture::SetUp();
        World->SetNewShip(std::make_unique<TShip>(World.get()));
        ship = World->Ship;
        ship->Size = {4, 4, 4};
        ship->Position = {0, 0, -100}; // out of everyone's way unless a test moves it
        ship->SetShields(100);
        ship->Lives = 3;
        World->RelistShip();
    }
    // The world owns the alien once AddObject has it. The returned pointer is for reading results
    // and dangles after the alien is marked dead and RemoveDeadObjects runs.
    ProbeNasty* Alien(const TVector3& at, float shields, const TVector3& velocity = {}) {
        auto alien = std::make_unique<ProbeNasty>(World.get());
        alien->Size = {4, 4, 4};
        alien->Position = at;
        alien->Velocity = velocity;
        alien->SetShields(shields);
        return static_cast<ProbeNasty*>(World->AddObject(std::move(alien)));
    }
    // IsEnemy is set before AddObject, so the flag is in place when the world takes the shot;
    // player and enemy shots are kept in separate lists. SingleHit can still be changed through
    // the returned pointer afterwards.
    ProbeWeapon* Shot(const TVector3& at, float damage, bool enemy, const TVector3& velocity = {}) {
        auto shot = std::make_unique<ProbeWeapon>(World.get());
        shot->Size = {1, 1, 1};
        shot->Position = at;
        shot->Velocity = velocity;
        shot->Damage = damage;
        shot->IsEnemy = enemy ? 1 : 0;
        return static_cast<ProbeWeapon*>(World->AddObject(std::move(shot)));
    }
    // Glows share the Others list with the ship and power-ups, so they are picked out by type. The
    // pointers are borrowed from the world.
    std::vector<THitGlow*> Glows() {
        std::vector<THitGlow*> glows;
        for (const auto& o : World->Others)
            if (auto* g = dynamic_cast<THitGlow*>(o.get())) glows.push_back(g);
        return glows;
    }
    TShip* ship = nullptr;
};

} // namespace

TEST_F(CollisionsTest, PlayerShotsAgainstAliens) {
    struct Case {
        float damage, shields;
        bool singleHit;
        float shieldsLeft, damageLeft;
        bool shotDead, alienDead;
        uint32_t score;
        size_t glows;
    };
    // A bolt loses the shields the alien has left, not those it knocked off. In the first row 20
    // damage takes 30 shields to 10, and the bolt then drops by that 10 to 10. In the fourth, 12
    // takes 20 to 8, and 12 - 8 leaves 4, below the limit of 10.
    const Case cases[] = {
        {20, 30, false, 10, 10, false, false, 0, 1}, // 10 is not below 10: the bolt flies on
        {20, 15, false, 0, 20, false, true, 100, 0}, // a kill takes nothing off the bolt
        {20, 30, true, 10, 10, true, false, 0, 1},   // single-hit bolts end on their first hit
        {12, 20, false, 8, 4, true, false, 0, 1},    // used up
        {20, 20, false, 0, 20, false, true, 100, 0}, // exactly the shields left kills
    };
    for (const Case& c : cases) {
        // Every case runs in the same world, so leftovers from the last one must go: an old alien
        // could take the hit and an old glow would spoil the count. The ship is in Others too and
        // has to be spared, since `ship` is used by each case. The score adds up across hits, so
        // it is reset as well.
        World->KillAllWeapons();
        for (auto& n : World->Nasties) static_cast<TBasicSpriteObject*>(n.get())->Dead = 1;
        for (auto& o : World->Others)
            if (o.get() != ship) o->Dead = 1;
        World->RemoveDeadObjects(0);
        ship->Score = 0;
        // The alien moves at -7 and the bolt sits off its centre at x 0.5, so the glow checks can
        // tell whose velocity and whose position were used.
        ProbeNasty* alien = Alien({0, 0, 50}, c.shields, {0, 0, -7});
        ProbeWeapon* shot = Shot({0.5f, 0, 49}, c.damage, false);
        shot->SingleHit = c.singleHit;
        World->DetectCollisions(0.01f);
        SCOPED_TRACE(testing::Message() << "damage " << c.damage << " against shields " << c.shields);
        EXPECT_FLOAT_EQ(alien->GetShields(), c.shieldsLeft);
        EXPECT_FLOAT_EQ(shot->Damage, c.damageLeft);
        EXPECT_EQ(shot->Dead == 1, c.shotDead);
        EXPECT_EQ(alien->Dead == 1, c.alienDead);
        EXPECT_EQ(ship->Score, c.score);
        auto glows = Glows();
        ASSERT_EQ(glows.size(), c.glows);
        if (!glows.empty()) {
            EXPECT_EQ(glows[0]->Position.x, 0.5f) << "at the bolt";
            EXPECT_EQ(glows[0]->Velocity.z, -7) << "moving with the alien";
            EXPECT_FLOAT_EQ(glows[0]->Duration, 0.25f);
            EXPECT_EQ(glows[0]->Category, 0);
        }
    }
}

// Each shot loses the damage the other had before they met: 25 - 20 = 5 and 20 - 25 = -5. Both end
// below 10, so both die. The glow appears halfway between them, at x (0 + 0.5) / 2 = 0.25 and z
// (10 + 10.5) / 2 = 10.25, with velocity -60 + 150 = 90.
TEST_F(CollisionsTest, EnemyAndPlayerShotsCancel) {
    ProbeWeapon* enemy = Shot({0, 0, 10}, 25, true, {0, 0, -60});
    ProbeWeapon* bolt = Shot({0.5f, 0, 10.5f}, 20, false, {0, 0, 150});
    World->DetectCollisions(0.01f);
    EXPECT_FLOAT_EQ(enemy->Damage, 5);
    EXPECT_FLOAT_EQ(bolt->Damage, -5);
    EXPECT_EQ(enemy->Dead, 1);
    EXPECT_EQ(bolt->Dead, 1);
    EXPECT_EQ(ship->Score, 10u);
    auto glows = Glows();
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_FLOAT_EQ(glows[0]->Position.x, 0.25f);
    EXPECT_FLOAT_EQ(glows[0]->Position.z, 10.25f);
    EXPECT_FLOAT_EQ(glows[0]->Velocity.z, 90) << "the sum of their velocities";
}

TEST_F(CollisionsTest, EnemyShotsHitTheShipAndEnd) {
    ship->Position = {0, 0, 0};
    ProbeWeapon* enemy = Shot({1, 0, 1}, 30, true);
    World->DetectCollisions(0.01f);
    EXPECT_FLOAT_EQ(ship->GetShields(), 70);
    EXPECT_EQ(enemy->Dead, 1);
    // The first shot is still in the world but dead, so from here only the second could change the
    // ship's shields of 70.
    ship->Collidable = 0;
    ProbeWeapon* second = Shot({1, 0, 1}, 30, true);
    World->DetectCollisions(0.01f);
    EXPECT_EQ(second->Dead, 0) << "an untouchable ship is not hit";
    EXPECT_FLOAT_EQ(ship->GetShields(), 70);
}

TEST_F(CollisionsTest, AlienAndShipCrashLosingEachOthersShields) {
    ship->Position = {0, 0, 0};
    ProbeNasty* alien = Alien({1, 0, 1}, 40);
    World->DetectCollisions(0.01f);
    EXPECT_EQ(alien->Dead, 1) << "took the ship's 100";
    EXPECT_FLOAT_EQ(ship->GetShields(), 60) << "took the alien's 40";
    EXPECT_EQ(ship->Dead, 0);
    EXPECT_EQ(ship->Score, 0u) << "crashes score nothing";

    // The ship enters this crash with the 60 shields left from the first one, so the big alien
    // falls from 500 to 440 while its 500 destroys the ship and costs one of three lives. The
    // first alien is dead and takes no part.
    ProbeNasty* big = Alien({-1, 0, 0}, 500);
    World->DetectCollisions(0.01f);
    EXPECT_FLOAT_EQ(big->GetShields(), 440);
    EXPECT_EQ(ship->Dead, 1);
    EXPECT_EQ(ship->Lives, 2);
    ProbeNasty* third = Alien({0, 0, -1}, 500);
    World->DetectCollisions(0.01f);
    EXPECT_FLOAT_EQ(third->GetShields(), 500) << "a dead ship crashes into nothing";
    EXPECT_EQ(ship->Lives, 2);
}

TEST_F(CollisionsTest, PowerUpsTouchingTheShipAreCollectedEvenWhenDead) {
    ship->Position = {0, 0, 0};
    // Dead is passed in so that one power-up can be finished before the pass begins. The one
    // placed at x 40 is well clear of the ship and shows that collecting depends on touch.
    auto add = [&](float x, uint8_t dead) {
        auto p = std::make_unique<TPowerup>(World.get(), 5);
        p->Size = {2, 2, 2};
        p->Position = {x, 0, 0};
        p->Dead = dead;
        return World->AddObject(std::move(p));
    };
    TBasicSpriteObject* touching = add(1, 0);
    TBasicSpriteObject* expired = add(-1, 1);
    TBasicSpriteObject* far = add(40, 0);
    ship->Dead = 1;
    World->DetectCollisions(0.01f);
    EXPECT_EQ(touching->Dead, 1);
    EXPECT_EQ(expired->Dead, 1);
    EXPECT_EQ(far->Dead, 0);
}

// A projectile that dies in a pass stops hitting for the rest of that pass: its
// damage has gone below 10, possibly negative, and would heal the next target.
TEST_F(CollisionsTest, AShotUsedUpInAPassHitsNothingElseInIt) {
    ProbeNasty* first = Alien({0, 0, 50}, 20);
    // Both aliens overlap the bolt, so the expected result relies on them being met in the order
    // they were added. The bolt takes the first from 20 to 8 and is left with 12 - 8 = 4.
    ProbeNasty* second = Alien({0.5f, 0, 50.5f}, 20);
    ProbeWeapon* bolt = Shot({0.2f, 0, 50}, 12, false);
    World->DetectCollisions(0.01f);
    EXPECT_FLOAT_EQ(first->GetShields(), 8);
    EXPECT_EQ(bolt->Dead, 1);
    EXPECT_FLOAT_EQ(second->GetShields(), 20) << "the used-up bolt (damage 4) went no further";

    // An enemy shot cancelled by one bolt meets neither the next bolt nor the ship.
    ship->Position = {0, 0, 10};
    ProbeWeapon* enemy = Shot({0, 0, 10}, 25, true);
    // Either bolt could cancel the enemy shot, and again the first one added gets it. It brings
    // the shot from 25 to 5, which ends it. The score is 10 for this one meeting; the earlier
    // alien survived and so added nothing.
    ProbeWeapon* p1 = Shot({0.3f, 0, 10}, 20, false);
    ProbeWeapon* p2 = Shot({-0.3f, 0, 10}, 20, false);
    World->DetectCollisions(0.01f);
    EXPECT_EQ(enemy->Dead, 1);
    EXPECT_EQ(p1->Dead, 1);
    EXPECT_FLOAT_EQ(p2->Damage, 20);
    EXPECT_EQ(p2->Dead, 0);
    EXPECT_FLOAT_EQ(ship->GetShields(), 100)
        << "with 5 damage left it would have been hit; -5 would have healed";
    EXPECT_EQ(ship->Score, 10u);
}

TEST_F(CollisionsTest, DeadOrUntouchableObjectsTakeNoPart) {
    // All five objects share one point, so only their flags can keep them apart. The live alien
    // should lose 20 of its 100 shields to the one live bolt; a hit from the spent bolt as well
    // would bring it to 60.
    ProbeNasty* dead = Alien({0, 0, 50}, 20);
    dead->Dead = 1;
    ProbeNasty* ghost = Alien({0, 0, 50}, 20);
    ghost->Collidable = 0;
    ProbeWeapon* bolt = Shot({0, 0, 50}, 20, false);
    ProbeWeapon* spent = Shot({0, 0, 50}, 20, false);
    spent->Dead = 1;
    ProbeNasty* live = Alien({0, 0, 50}, 100);
    World->DetectCollisions(0.01f);
    EXPECT_FLOAT_EQ(dead->GetShields(), 20);
    EXPECT_FLOAT_EQ(ghost->GetShields(), 20);
    EXPECT_FLOAT_EQ(live->GetShields(), 80) << "only the live bolt hit";
    EXPECT_FLOAT_EQ(bolt->Damage, 20 - 80) << "and, having failed, died";
    EXPECT_EQ(bolt->Dead, 1);
}

TEST_F(CollisionsTest, BlastFallsOffLinearlyAndHurtsTheShip) {
    struct Case {
        float distance, damage, radius, expected;
    };
    const Case cases[] = {{25, 100, 50, 50},
                          {50, 100, 50, 0},
                          {0, 100, 50, 100},
                          {0.05f, 10, 0, 5},  // a radius of 0 is 0.1
                          {10, -100, 50, 0}}; // a blast never heals
    // Each case is tried on an alien and then on the ship. The ship waits at 1000 during the first
    // blast, because its shields are set once per case and a hit there would add to the second.
    // The alien is removed before the second blast.
    for (const Case& c : cases) {
        ship->Position = {0, 0, 1000};
        ship->SetShields(200);
        ProbeNasty* alien = Alien({0, 0, 0}, 200);
        World->BlastDamage({c.distance, 0, 0}, c.radius, c.damage);
        EXPECT_NEAR(alien->GetShields(), 200 - c.expected, 1e-3) << "distance " << c.distance;
        alien->Dead = 1;
        World->RemoveDeadObjects(0);
        ship->Position = {0, c.distance, 0};
        World->BlastDamage({0, 0, 0}, c.radius, c.damage);
        EXPECT_NEAR(ship->GetShields(), 200 - c.expected, 1e-3) << "the ship, distance " << c.distance;
    }
    ProbeNasty* dead = Alien({0, 0, 0}, 50);
    dead->Dead = 1;
    World->BlastDamage({0, 0, 0}, 10, 10);
    EXPECT_FLOAT_EQ(dead->GetShields(), 50);
}

TEST_F(CollisionsTest, RayAgainstSphere) {
    struct Case {
        TVector3 origin, dir, centre;
        float radius;
        bool hits;
    };
    // The sphere's centre is 10 units along z. The ray counts as a hit when it passes at a
    // distance equal to the radius, so x 2 hits and 2.01 misses. A start inside the sphere hits
    // even when pointing away from the centre. All directions here have length 1.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 10}, 2, true},     // straight ahead
        {{0, 0, 0}, {0, 0, -1}, {0, 0, 10}, 2, false},   // behind the origin
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 10}, 2, false},    // passes beside it
        {{0, 0, 9}, {0, 0, -1}, {0, 0, 10}, 2, true},    // from inside, either way
        {{2, 0, 0}, {0, 0, 1}, {0, 0, 10}, 2, true},     // grazing the edge
        {{2.01f, 0, 0}, {0, 0, 1}, {0, 0, 10}, 2, false} // just past it
    };
    for (const Case& c : cases)
        EXPECT_EQ(World->RayHitsSphere(c.origin, c.dir, c.centre, c.radius), c.hits)
            << c.origin.x << "," << c.origin.z << " dir " << c.dir.x << "," << c.dir.z;
}

namespace {

// The passes as plain nested loops over whole lists, the way the collision
// pass reads before any speed-up; the world's own passes must agree with it.
void ReferencePasses(TGameState& g) {
    // Any Dead value other than 0 rules an object out, while Collidable has to be exactly 1.
    auto alive = [](TBasicSpriteObject* o) { return o->Dead == 0 && o->Collidable == 1; };
    // This adds to Others while passes are running. The loops therefore use indexes and read each
    // list's length once, so new glows are not visited in the loop that made them.
    auto glow = [&](const TVector3& at, const TVector3& velocity) {
        auto h = std::make_unique<THitGlow>(&g, 0.25f);
        h->Position = at;
        h->Velocity = velocity;
        g.AddObject(std::move(h));
    };
    for (size_t i = 0, ni = g.PlayerWeapons.size(); i < ni; ++i) {
        auto* w = static_cast<TBasicWeapon*>(g.PlayerWeapons[i].get());
        if (!alive(w)) continue;
        for (size_t j = 0, nj = g.Nasties.size(); j < nj && !w->Dead; ++j) {
            TBasicSpriteObject* n = g.Nasties[j].get();
            // The order of these tests matters: TakeDamage changes the alien, so it may run only
            // after the boxes are known to touch. If it reports no hit, the bolt keeps its damage
            // and goes on to the next alien.
            if (!alive(n) || !n->Collides(w) || !n->TakeDamage(w, w->Damage)) continue;
            w->Damage -= n->GetShields();
            // The 1e9 is there to end the shot through its own TakeDamage, and the inner loop then
            // stops on its Dead flag. Without that, a shot with negative damage would go on to add
            // shields to the next alien.
            if (w->Damage < 10 || w->SingleHit == 1) w->TakeDamage(n, 1e9f);
            if (n->Dead == 1)
                g.Ship->Score += 100;
            else
                glow(w->Position, n->Velocity);
        }
    }
    // Bolts meet aliens before they meet enemy shots, so one used up on an alien can no longer
    // cancel anything. Swapping the passes would change the results.
    for (size_t i = 0, ni = g.EnemyWeapons.size(); i < ni; ++i) {
        auto* e = static_cast<TBasicWeapon*>(g.EnemyWeapons[i].get());
        if (!alive(e)) continue;
        for (size_t j = 0, nj = g.PlayerWeapons.size(); j < nj && !e->Dead; ++j) {
            auto* p = static_cast<TBasicWeapon*>(g.PlayerWeapons[j].get());
            if (!alive(p) || !p->Collides(e)) continue;
            // The enemy shot's damage changes on the next line, so its old value is kept for the
            // bolt. With 25 against 20, using the new value 5 would leave the bolt at 15 and
            // alive, not at -5.
            float d = e->Damage;
            e->Damage -= p->Damage;
            p->Damage -= d;
            // The two results are opposites of each other, so at least one is 0 or less and at
            // least one shot ends. 30 against 5 leaves 25 and -25, and the enemy shot carries on
            // to later bolts.
            if (e->Damage < 10 || e->SingleHit == 1) e->TakeDamage(nullptr, 1e9f);
            if (p->Damage < 10 || p->SingleHit == 1) p->TakeDamage(nullptr, 1e9f);
            g.Ship->Score += 10;
            TVector3 v;
            VectorAdd(e->Velocity, p->Velocity, v);
            glow({(e->Position.x + p->Position.x) / 2, (e->Position.y + p->Position.y) / 2,
                  (e->Position.z + p->Position.z) / 2},
                 v);
        }
        // A shot cancelled by a bolt skips this loop altogether. One that gets here must touch
        // both the listed object and the ship before TakeDamage is called, and it ends on a
        // successful hit.
        for (size_t k = 0, nk = g.Others.size(); k < nk && !e->Dead; ++k) {
            TBasicSpriteObject* o = g.Others[k].get();
            if (!alive(o) || o->Category != 3) continue;
            if (o->Collides(e) && g.Ship->Collides(e) && o->TakeDamage(e, e->Damage)) e->TakeDamage(o, 1e9f);
        }
    }
    for (size_t i = 0, ni = g.Nasties.size(); i < ni; ++i) {
        TBasicSpriteObject* n = g.Nasties[i].get();
        if (!alive(n)) continue;
        for (size_t k = 0, nk = g.Others.size(); k < nk; ++k) {
            TBasicSpriteObject* o = g.Others[k].get();
            if (!alive(o) || o->Category != 3 || !n->Collides(o)) continue;
            // The alien's shields are read before it is hurt, since the other side must lose what
            // the alien had when they met. An alien with 40 shields takes 40 off the ship even
            // though the crash leaves it with none.
            float s = n->GetShields();
            n->TakeDamage(o, o->GetShields());
            o->TakeDamage(n, s);
        }
    }
    // Unlike the loops above, this one does not ask whether either side is alive, so a dead ship
    // still collects.
    for (size_t a = 0, na = g.Others.size(); a < na; ++a) {
        TBasicSpriteObject* o1 = g.Others[a].get();
        if (o1->Category != 3) continue;
        for (size_t b = 0, nb = g.Others.size(); b < nb; ++b) {
            TBasicSpriteObject* o2 = g.Others[b].get();
            if (o2->Category != 4 || !o1->Collides(o2)) continue;
            o2->Dead = 1;
            g.CollectPowerUp(static_cast<TPowerup*>(o2)->PowerUpType);
        }
    }
}

// A crowded scene from a seed: everything within a small area, so that every
// pass has hits, shots pass through several targets and some boxes are odd.
void Crowd(TGameState& g, uint64_t seed) {
    // Seeding at the start of each call is what makes two worlds filled from the same seed
    // identical. The draws below come from one shared generator, so adding, removing or moving one
    // changes everything placed after it.
    platform::Rng().SetSeed(seed);
    auto r = [](float span) { return platform::Rng().RandomFloat() * span; };
    auto at = [&]() { return TVector3{r(40) - 20, r(4) - 2, r(60)}; };
    g.SetNewShip(std::make_unique<TShip>(&g));
    g.Ship->Size = {4, 2, 4};
    g.Ship->Position = {0, 0, 30};
    g.Ship->SetShields(300);
    g.Ship->Lives = 3;
    g.RelistShip();
    for (int i = 0; i < 30; ++i) {
        auto n = std::make_unique<ProbeNasty>(&g);
        n->Size = {2 + r(4), 2 + r(4), 2 + r(4)};
        if (i == 3) n->Size.z = INFINITY; // a box no ordering can place
        n->Position = at();
        n->Velocity = {0, 0, r(10)};
        n->SetShields(5 + r(60));
        g.AddObject(std::move(n));
    }
    for (int i = 0; i < 120; ++i) {
        // A third of the shots are enemies and every fifth is single-hit, so multiples of 15 are
        // both. Shots 7 and 8, given endless boxes below, are neither: they are player bolts that
        // can go on through several targets.
        const bool enemy = i % 3 == 0;
        auto w = std::make_unique<ProbeWeapon>(&g);
        w->Size = {0.2f + r(2), r(1), 1 + r(6)};
        if (i == 7) w->Size.z = INFINITY;
        if (i == 8) w->Size.x = INFINITY;
        w->Position = at();
        w->Velocity = {0, 0, enemy ? -100.0f : 150.0f};
        w->Damage = r(40);
        w->SingleHit = i % 5 == 0;
        w->IsEnemy = enemy;
        g.AddObject(std::move(w));
    }
    for (int i = 0; i < 10; ++i) {
        auto p = std::make_unique<TPowerup>(&g, 5);
        p->Size = {2, 2, 2};
        p->Position = at();
        g.AddObject(std::move(p));
    }
}

// The defaulted comparison is exact, floats included, and depends on order. The world's passes
// must therefore apply hits in the same sequence as the plain loops, not merely come close.
struct Snapshot {
    std::vector<float> values;
    std::vector<int> flags;
    uint32_t score;
    size_t others;
    bool operator==(const Snapshot&) const = default;
};

// The lists are read in a fixed order and weapons add their damage as an extra value. The length
// of Others is kept too, so a missing or extra glow shows up.
Snapshot Take(const TGameState& g) {
    Snapshot s{{}, {}, g.Ship->Score, g.Others.size()};
    for (const TObjectList* list : {&g.PlayerWeapons, &g.EnemyWeapons, &g.Nasties, &g.Others})
        for (const auto& o : *list) {
            s.values.push_back(o->GetShields());
            s.values.push_back(o->Position.x);
            s.values.push_back(o->Position.z);
            if (auto* w = dynamic_cast<const TBasicWeapon*>(o.get())) s.values.push_back(w->Damage);
            s.flags.push_back(o->Dead);
        }
    return s;
}

} // namespace

TEST_F(CollisionsTest, ThePassesAgreeWithPlainNestedLoops) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        TGameState fast(BaseFolder, 0), plain(BaseFolder, 0);
        Crowd(fast, seed);
        Crowd(plain, seed);
        fast.DetectCollisions(0.01f);
        ReferencePasses(plain);
        Snapshot a = Take(fast), b = Take(plain);
        EXPECT_TRUE(a == b) << "seed " << seed;
        // Two worlds in which nothing was hit would also agree, so a score above 0 is needed for
        // the comparison to mean anything.
        EXPECT_GT(a.score, 0u) << "the scene should have hits, seed " << seed;
    }
}

TEST_F(CollisionsTest, AnyNonZeroDeadFlagIsDeadToThePassesAndTheSweep) {
    // Dead is a flag: the collision passes and the removal read it the same way,
    // so a value other than 1 neither takes hits nor stays in the lists.
    ProbeNasty* alien = Alien({0, 0, 0}, 50);
    ProbeWeapon* shot = Shot({0, 0, 0}, 10, false);
    // If the pass tested for exactly 1, this alien would be hit: its shields would fall to 40 and
    // the shot's damage to 10 - 40 = -30.
    alien->Dead = 2;
    World->DetectCollisions(0.01f);
    EXPECT_EQ(alien->GetShields(), 50) << "a dead alien takes no hit";
    EXPECT_EQ(shot->Damage, 10);
    World->RemoveDeadObjects(0.01f);
    EXPECT_TRUE(World->Nasties.empty()) << "and is swept away";
    EXPECT_EQ(World->PlayerWeapons.size(), 1u);
}
