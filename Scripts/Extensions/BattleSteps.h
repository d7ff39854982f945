#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Animator;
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

// The objects an area attack reaches (Physics::OverlapCircleFromGrid), in a buffer that every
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
    std::vector<engine::GridHit> hits_;
};

// How the units of one side keep apart, so a crowd reads as so many fighters: no unit stands
// within `room` of another of its side (an ellipse, `room.x` along the lane and `room.y` in depth,
// so the health bars above them never lie on one another). The lane sets the band of depth its
// ground gives; by default there is no band.
struct Spacing {
    engine::Vec2 room{1.05f, 0.45f};
    float nearY = -std::numeric_limits<float>::infinity();
    float farY = std::numeric_limits<float>::infinity();
    float speed = 3;  // metres a second at most that a unit steps aside
};
inline Spacing laneSpacing;

// A fighter's frame once it has its target: true when the target is within `range` (the caller
// attacks); otherwise it walks toward the target by at most moveSpeed x the frame time, never
// past it, with z = 0, plays "run" and returns false. Either way it then gives way (KeepApart).
bool CloseIn(engine::Transform& self, const engine::GameObject& target, float range,
             float moveSpeed, engine::Animator* animator);

// The unit `self` steps out of the room of every unit of its side (same layer and tag) that is
// nearer `target` than itself, the later-made one giving way on a tie: the one behind yields, so
// the front of a crowd holds its place and those behind queue up or fan out in depth. A unit right
// behind another steps aside toward the middle of the band; no step leaves the band or exceeds
// laneSpacing.speed x the frame time.
void KeepApart(engine::Transform& self, const engine::GameObject& target, float range,
               float moveSpeed, bool walking);

// The sorting order of a unit's picture standing at depth `y`: units lower on the lane, nearer the
// viewer, draw over those behind them, from baseOrder at the back of the lane's band to
// baseOrder + kDepthOrders - 1 at its front (baseOrder itself when the lane sets no band).
inline constexpr int kDepthOrders = 10;
int DepthOrder(float y, int baseOrder);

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
