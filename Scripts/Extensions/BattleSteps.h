#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Animator;
class Collider;
class Component;
class GameObject;
class Scene;
class SpriteRenderer;
class Transform;
}  // namespace engine

// The steps hero and enemy units, their projectiles and the towers share.
namespace battle {

// How far a unit looks for an opponent.
inline constexpr float kSearchRadius = 100;

// What a hit flashes an enemy unit or a tower to.
inline constexpr engine::Color kGreyHitFlash{0.5f, 0.5f, 0.5f, 1};

// A hit of the player's side on `target`: an enemy unit ("Enemy") or the enemy tower
// ("EnemyTower") takes `damage`. False, changing nothing, for an object of any other tag.
bool HitEnemySide(engine::GameObject& target, int damage);
// A hit of the enemy's side: a hero unit ("Hero") or the player's tower ("Tower") takes it.
bool HitHeroSide(engine::GameObject& target, int damage);

// Where a ranged unit's shot leaves from: its muzzle, or the unit itself when it has none.
engine::Vec2 MuzzlePosition(const engine::Transform* muzzle, const engine::Component& shooter);

// The opponent nearest to `unit` within kSearchRadius on the layers of `mask` (the first in query
// order on a tie), or null.
engine::GameObject* FindClosestTarget(const engine::Component& unit, std::uint32_t mask);

// The colliders an area attack reaches (Physics::OverlapCircleFromGrid), in a buffer that every
// area attack hands on to the next, so units do not each grow a buffer of their own on their first
// attacks. An attack set off while another one runs takes a buffer of its own.
class AreaHits {
  public:
    AreaHits(engine::Scene& scene, engine::Vec2 centre, float radius, std::uint32_t mask);
    ~AreaHits();
    AreaHits(const AreaHits&) = delete;
    AreaHits& operator=(const AreaHits&) = delete;
    auto begin() const { return hits_.begin(); }
    auto end() const { return hits_.end(); }

  private:
    std::vector<engine::Collider*> hits_;
};

// A fighter's frame once it has its target: true when the target is within `range` (the caller
// attacks); otherwise it walks toward the target by at most moveSpeed x the frame time, never
// past it, with z = 0, plays "run" and returns false.
bool CloseIn(engine::Transform& self, const engine::GameObject& target, float range,
             float moveSpeed, engine::Animator* animator);

// Whether `cooldown` seconds of game time have passed since `lastAttackTime`; if so the attack
// is taken now: lastAttackTime becomes the game time.
bool TakeCooldown(float& lastAttackTime, float cooldown);

// "{0} is attacking {1} with single target attack for {2} damage!" (or "area of effect attack"),
// formatted only when a log sink listens, so a big battle does not spend its frame on text.
void LogAttack(const engine::GameObject& attacker, const engine::GameObject& target, int damage,
               bool area);

// A hit: the sprite flashes to `flash` over 0.1 s and back to `originalColor` over 0.1 s after
// 0.1 s; the object squashes to originalScale x reduction (z 0) over 0.1 s and back over 0.1 s.
void PlayHitFeedback(engine::GameObject& object, engine::SpriteRenderer* renderer,
                     engine::Color flash, engine::Color originalColor, engine::Vec2 originalScale,
                     engine::Vec2 reduction);

}  // namespace battle
