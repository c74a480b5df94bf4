#include "world/GameState.h"

#include "world/Objects.h"

#include <algorithm>
#include <cmath>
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

// The collision boxes of a list's entries, taken once, with the entries
// ordered by the near end of their boxes so that the ones that can meet a box
// are found without walking the whole list. Nothing moves or resizes an object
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
        // Finite boxes at most depth_ deep that meet this one start between
        // lo.z - depth_ and hi.z; the lower end is widened past any rounding.
        const double from = double(lo.z) - depth_ - (std::fabs(double(lo.z)) + depth_) * 1e-9;
        auto first = std::lower_bound(byNearZ_.begin(), byNearZ_.end(), from,
                                      [this](size_t i, double z) { return double(lo_[i].z) < z; });
        for (auto it = first; it != byNearZ_.end() && lo_[*it].z < hi.z; ++it)
            if (*it < count && Overlap(lo_[*it], hi_[*it], lo, hi)) meeting_.push_back(*it);
        for (size_t i : unbounded_)
            if (i < count && Overlap(lo_[i], hi_[i], lo, hi)) meeting_.push_back(i);
        std::sort(meeting_.begin(), meeting_.end());
        return meeting_;
    }

    static bool Overlap(const TVector3& sLo, const TVector3& sHi, const TVector3& oLo, const TVector3& oHi) {
        return oHi.x > sLo.x && oLo.x < sHi.x && oHi.y > sLo.y && oLo.y < sHi.y && oHi.z > sLo.z &&
               oLo.z < sHi.z;
    }

private:
    void Extend(size_t count) {
        for (size_t i = lo_.size(); i < count; ++i) {
            TVector3 lo, hi;
            list_[i]->CollisionBox(lo, hi);
            lo_.push_back(lo);
            hi_.push_back(hi);
            // Infinite or undefined extents take no part in the ordering; they
            // are tested against every box.
            if (std::isfinite(lo.z) && std::isfinite(hi.z)) {
                byNearZ_.push_back(i);
                depth_ = std::max(depth_, double(hi.z) - double(lo.z));
            } else {
                unbounded_.push_back(i);
            }
        }
        std::sort(byNearZ_.begin(), byNearZ_.end(),
                  [this](size_t a, size_t b) { return lo_[a].z < lo_[b].z; });
    }

    const TObjectList& list_;
    std::vector<TVector3> lo_, hi_;
    std::vector<size_t> byNearZ_, unbounded_, meeting_;
    double depth_ = 0;
};

} // namespace

// A projectile that dies in a pass (its damage used up, or single-hit) stops
// hitting for the rest of that pass: its damage has gone below 10 and may be
// negative, and passing that on would heal the next target.
void TGameState::DetectCollisions(float dt) {
    TCategoryIndex ships(Others, ocShip), powerUps(Others, ocPowerUp);

    // The player's projectiles against the aliens.
    const size_t weaponCount = PlayerWeapons.size();
    for (size_t i = 0; i < weaponCount; ++i) {
        TBasicSpriteObject* w = PlayerWeapons[i].get();
        if (!Alive(*w)) continue;
        auto* weapon = dynamic_cast<TBasicWeapon*>(w);
        if (!weapon) continue;
        const size_t nastyCount = Nasties.size();
        for (size_t j = 0; j < nastyCount && !weapon->IsDead(); ++j) {
            TBasicSpriteObject* n = Nasties[j].get();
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
            if (!Alive(*p) || !p->Collides(enemy)) continue;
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

void TGameState::RemoveDeadObjects(float dt) {
    for (TObjectList* list : {&PlayerWeapons, &EnemyWeapons, &Nasties, &Others}) {
        for (size_t i = list->size(); i-- > 0;) {
            TBasicSpriteObject* obj = (*list)[i].get();
            if (!obj->IsDead()) continue;
            if (list == &Others && obj == Ship) {
                // The ship leaves the world but not the game: it waits to respawn.
                UnlistedShip.reset(static_cast<TShip*>((*list)[i].release()));
                SetState(ShipDestroyed);
                BlinkTimer = 8;
                RespawnTimer = 2;
            }
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        }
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
