#include "world/GameState.h"

#include "world/Objects.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr float kKillAmount = 1000000000.0f;

bool Alive(const TBasicSpriteObject& o) {
    return !o.IsDead() && o.IsCollidable();
}

// The flare a hit leaves where it did not kill.
void AddHitGlow(TGameState& world, const TVector3& at, const TVector3& velocity) {
    auto glow = std::make_unique<THitGlow>(&world, 0.25f);
    glow->Position = at;
    glow->Velocity = velocity;
    world.AddObject(std::move(glow));
}

// The entries of one category in a list, found once and extended as the list
// grows. During the passes entries are only appended (removal waits for
// RemoveDeadObjects) and an object's category is fixed when it is listed, so
// walking these indexes visits exactly the entries a walk of the whole list
// with a category test would, in the same order.
class TCategoryIndex {
public:
    TCategoryIndex(const TObjectList& list, TObjectCategory category) : list_(list), category_(category) {}

    // The indexes below count, ascending.
    const std::vector<size_t>& Below(size_t count) {
        for (; scanned_ < count; ++scanned_)
            if (list_[scanned_]->Category == category_) found_.push_back(scanned_);
        end_ = static_cast<size_t>(std::lower_bound(found_.begin(), found_.end(), count) - found_.begin());
        return found_;
    }
    size_t End() const { return end_; }

private:
    const TObjectList& list_;
    TObjectCategory category_;
    size_t scanned_ = 0;
    size_t end_ = 0;
    std::vector<size_t> found_;
};

// The collision boxes of a list's entries, taken once, and filed so that the
// ones that can meet a box are found without walking the whole list: by strips
// of x, and within a strip in the order of the near ends of their boxes. A box
// goes into every strip it spans; boxes too wide (or not finite) for strips are
// tested against every box asked about. Nothing moves or resizes an object
// during the passes, so a box taken at the start of a pass is the one the
// overlap test would compute; entries appended later are taken in when asked for.
class TBoxIndex {
public:
    explicit TBoxIndex(const TObjectList& list) : list_(list) {}

    // The indexes below count whose boxes overlap the box (lo, hi) as the
    // argument of the overlap test, ascending.
    const std::vector<size_t>& Meeting(size_t count, const TVector3& lo, const TVector3& hi) {
        if (count > lo_.size()) Extend(count);
        meeting_.clear();
        const bool narrow = std::isfinite(lo.x) && std::isfinite(hi.x) && hi.x - lo.x <= MaxStripSpan;
        if (narrow) {
            for (int32_t c = Cell(lo.x), last = Cell(hi.x); c <= last; ++c)
                if (auto it = strips_.find(c); it != strips_.end()) it->second.Collect(*this, count, lo, hi);
        } else {
            for (auto& [cell, strip] : strips_) strip.Collect(*this, count, lo, hi);
        }
        for (size_t i : unbounded_)
            if (i < count && Overlap(lo_[i], hi_[i], lo, hi)) meeting_.push_back(i);
        std::sort(meeting_.begin(), meeting_.end());
        // A box in several strips is found once in each.
        meeting_.erase(std::unique(meeting_.begin(), meeting_.end()), meeting_.end());
        return meeting_;
    }

    static bool Overlap(const TVector3& sLo, const TVector3& sHi, const TVector3& oLo, const TVector3& oHi) {
        return oHi.x > sLo.x && oLo.x < sHi.x && oHi.y > sLo.y && oLo.y < sHi.y && oHi.z > sLo.z &&
               oLo.z < sHi.z;
    }

private:
    static constexpr float StripWidth = 16;
    static constexpr float MaxStripSpan = 4 * StripWidth;

    static int32_t Cell(float x) { return static_cast<int32_t>(std::floor(x / StripWidth)); }

    struct TStrip {
        std::vector<size_t> byNearZ;
        size_t sorted = 0;
        double depth = 0; // the deepest box filed here

        void Collect(TBoxIndex& index, size_t count, const TVector3& lo, const TVector3& hi) {
            // Boxes at most depth deep that meet this one start between
            // lo.z - depth and hi.z; the lower end is widened past any rounding.
            const double from = double(lo.z) - depth - (std::fabs(double(lo.z)) + depth) * 1e-9;
            auto first = std::lower_bound(byNearZ.begin(), byNearZ.end(), from,
                                          [&index](size_t i, double z) { return double(index.lo_[i].z) < z; });
            for (auto it = first; it != byNearZ.end() && index.lo_[*it].z < hi.z; ++it)
                if (*it < count && Overlap(index.lo_[*it], index.hi_[*it], lo, hi)) index.meeting_.push_back(*it);
        }
    };

    void Extend(size_t count) {
        for (size_t i = lo_.size(); i < count; ++i) {
            TVector3 lo, hi;
            list_[i]->CollisionBox(lo, hi);
            lo_.push_back(lo);
            hi_.push_back(hi);
            // Infinite or undefined extents, and boxes wider than a few strips,
            // take no part in the filing; they are tested against every box.
            if (std::isfinite(lo.z) && std::isfinite(hi.z) && std::isfinite(lo.x) && std::isfinite(hi.x) &&
                hi.x - lo.x <= MaxStripSpan) {
                for (int32_t c = Cell(lo.x), last = Cell(hi.x); c <= last; ++c) {
                    TStrip& strip = strips_[c];
                    strip.byNearZ.push_back(i);
                    strip.depth = std::max(strip.depth, double(hi.z) - double(lo.z));
                }
            } else {
                unbounded_.push_back(i);
            }
        }
        // Entries taken in during a pass (crew thrown out of a killed alien)
        // are few: they are sorted on their own and merged in.
        auto nearer = [this](size_t a, size_t b) { return lo_[a].z < lo_[b].z; };
        for (auto& [cell, strip] : strips_) {
            const auto middle = strip.byNearZ.begin() + static_cast<std::ptrdiff_t>(strip.sorted);
            std::sort(middle, strip.byNearZ.end(), nearer);
            std::inplace_merge(strip.byNearZ.begin(), middle, strip.byNearZ.end(), nearer);
            strip.sorted = strip.byNearZ.size();
        }
    }

    const TObjectList& list_;
    std::vector<TVector3> lo_, hi_;
    std::map<int32_t, TStrip> strips_;
    std::vector<size_t> unbounded_, meeting_;
};

} // namespace

// A projectile that dies in a pass (its damage used up, or single-hit) stops
// hitting for the rest of that pass: its damage has gone below 10 and may be
// negative, and passing that on would heal the next target.
void TGameState::DetectCollisions(float dt) {
    TCategoryIndex ships(Others, ocShip), powerUps(Others, ocPowerUp);

    // The player's projectiles against the aliens. An alien's Collides with
    // anything but the ship is the box test (only the cheesewire boss adds its
    // beams, and only against the ship), so only the aliens whose boxes meet
    // the projectile's can be hit; they are visited in list order, and aliens
    // thrown out during the pass are taken in as the plain loop would.
    TBoxIndex nastyBoxes(Nasties);
    const size_t weaponCount = PlayerWeapons.size();
    for (size_t i = 0; i < weaponCount; ++i) {
        TBasicSpriteObject* w = PlayerWeapons[i].get();
        if (!Alive(*w)) continue;
        auto* weapon = dynamic_cast<TBasicWeapon*>(w);
        if (!weapon) continue;
        TVector3 wLo, wHi;
        weapon->CollisionBox(wLo, wHi);
        const auto& meeting = nastyBoxes.Meeting(Nasties.size(), wLo, wHi);
        for (size_t k = 0; k < meeting.size() && !weapon->IsDead(); ++k) {
            TBasicSpriteObject* n = Nasties[meeting[k]].get();
            if (!Alive(*n) || !n->Collides(weapon) || !n->TakeDamage(weapon, weapon->Damage)) continue;
            weapon->Damage -= n->GetShields();
            if (weapon->Damage < 10 || weapon->SingleHit == 1) weapon->TakeDamage(n, kKillAmount);
            if (n->IsDead()) {
                if (Ship) Ship->Score += 100;
            } else {
                AddHitGlow(*this, weapon->Position, n->Velocity);
            }
        }
    }

    // The aliens' projectiles against the player's projectiles and the ship.
    TBoxIndex playerBoxes(PlayerWeapons);
    const size_t enemyCount = EnemyWeapons.size();
    for (size_t i = 0; i < enemyCount; ++i) {
        TBasicSpriteObject* e = EnemyWeapons[i].get();
        if (!Alive(*e)) continue;
        auto* enemy = dynamic_cast<TBasicWeapon*>(e);
        if (!enemy) continue;
        // Projectiles collide by their boxes alone, so only the player's shots
        // whose boxes meet this one's can be hit, visited in list order.
        TVector3 eLo, eHi;
        enemy->CollisionBox(eLo, eHi);
        const auto& meeting = playerBoxes.Meeting(PlayerWeapons.size(), eLo, eHi);
        for (size_t k = 0; k < meeting.size() && !enemy->IsDead(); ++k) {
            TBasicSpriteObject* p = PlayerWeapons[meeting[k]].get();
            if (!Alive(*p)) continue;
            // A projectile's Collides is the box test the index has just made.
            auto* player = dynamic_cast<TBasicWeapon*>(p);
            if (!player) continue;
            const float d = enemy->Damage;
            enemy->Damage -= player->Damage;
            player->Damage -= d;
            if (enemy->Damage < 10 || enemy->SingleHit == 1) enemy->TakeDamage(nullptr, kKillAmount);
            if (player->Damage < 10 || player->SingleHit == 1) player->TakeDamage(nullptr, kKillAmount);
            if (Ship) Ship->Score += 10;
            TVector3 sum;
            VectorAdd(enemy->Velocity, player->Velocity, sum);
            AddHitGlow(*this,
                       {(enemy->Position.x + player->Position.x) / 2,
                        (enemy->Position.y + player->Position.y) / 2,
                        (enemy->Position.z + player->Position.z) / 2},
                       sum);
        }
        if (enemy->IsDead()) continue;
        const auto& shipIndexes = ships.Below(Others.size());
        for (size_t k = 0, end = ships.End(); k < end && !enemy->IsDead(); ++k) {
            TBasicSpriteObject* o = Others[shipIndexes[k]].get();
            if (!Alive(*o)) continue;
            if (o->Collides(enemy) && Ship && Ship->Collides(enemy) && o->TakeDamage(enemy, enemy->Damage))
                enemy->TakeDamage(o, kKillAmount);
        }
    }

    // The aliens against the ship: each loses the shields the other had.
    const size_t nastyCount = Nasties.size();
    for (size_t i = 0; i < nastyCount; ++i) {
        TBasicSpriteObject* n = Nasties[i].get();
        if (!Alive(*n)) continue;
        const auto& shipIndexes = ships.Below(Others.size());
        for (size_t k = 0, end = ships.End(); k < end; ++k) {
            TBasicSpriteObject* o = Others[shipIndexes[k]].get();
            if (!Alive(*o) || !n->Collides(o)) continue;
            const float s = n->GetShields();
            n->TakeDamage(o, o->GetShields());
            o->TakeDamage(n, s);
        }
    }

    // The ship against the power-ups, dead or alive: a power-up touched in the
    // frame it expired is still collected.
    const auto& shipIndexes = ships.Below(Others.size());
    const std::vector<size_t> shipList(shipIndexes.begin(), shipIndexes.begin() + ships.End());
    for (size_t shipIndex : shipList) {
        TBasicSpriteObject* o1 = Others[shipIndex].get();
        const auto& powerUpIndexes = powerUps.Below(Others.size());
        for (size_t k = 0, end = powerUps.End(); k < end; ++k) {
            TBasicSpriteObject* o2 = Others[powerUpIndexes[k]].get();
            if (!o1->Collides(o2)) continue;
            o2->Dead = 1;
            if (auto* powerUp = dynamic_cast<TPowerup*>(o2)) CollectPowerUp(powerUp->PowerUpType);
        }
    }
}

// Each list is compacted in one walk: the living keep their order, the dead
// are freed where they stand (the ship is handed to its waiting place instead).
void TGameState::RemoveDeadObjects(float dt) {
    for (TObjectList* list : {&PlayerWeapons, &EnemyWeapons, &Nasties, &Others}) {
        size_t kept = 0;
        for (size_t i = 0; i < list->size(); ++i) {
            std::unique_ptr<TBasicSpriteObject>& entry = (*list)[i];
            if (!entry->IsDead()) {
                if (kept != i) (*list)[kept] = std::move(entry);
                ++kept;
                continue;
            }
            if (list == &Others && entry.get() == Ship) {
                // The ship leaves the world but not the game: it waits to respawn.
                UnlistedShip.reset(static_cast<TShip*>(entry.release()));
                SetState(ShipDestroyed);
                BlinkTimer = 8;
                RespawnTimer = 2;
            }
            entry.reset();
        }
        list->resize(kept);
    }
}

void TGameState::BlastDamage(const TVector3& Centre, float Radius, float Damage) {
    if (Radius == 0) Radius = 0.1f;
    auto hurt = [&](TBasicSpriteObject& target) {
        const double dx = double(target.Position.x) - Centre.x, dy = double(target.Position.y) - Centre.y,
                     dz = double(target.Position.z) - Centre.z;
        const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
        if (d < Radius) target.TakeDamage(nullptr, std::max(0.0f, Damage * (1 - d / Radius)));
    };
    const size_t nastyCount = Nasties.size();
    for (size_t i = 0; i < nastyCount; ++i) {
        TBasicSpriteObject* n = Nasties[i].get();
        if (Alive(*n)) hurt(*n);
    }
    // Blasts hurt the player's ship too.
    const size_t otherCount = Others.size();
    for (size_t i = 0; i < otherCount; ++i) {
        TBasicSpriteObject* o = Others[i].get();
        if (Alive(*o) && dynamic_cast<TShip*>(o)) hurt(*o);
    }
}

bool TGameState::RayHitsSphere(const TVector3& Origin, const TVector3& Dir, const TVector3& Centre,
                               float Radius) const {
    const double lx = double(Origin.x) - Centre.x, ly = double(Origin.y) - Centre.y,
                 lz = double(Origin.z) - Centre.z;
    const double b = 2 * (lx * Dir.x + ly * Dir.y + lz * Dir.z);
    const double c = lx * lx + ly * ly + lz * lz - double(Radius) * Radius;
    const double discriminant = b * b - 4 * c;
    if (discriminant < 0) return false;
    const double s = std::sqrt(discriminant);
    return (-b + s) / 2 > 0 || (-b - s) / 2 > 0;
}
