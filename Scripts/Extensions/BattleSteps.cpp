#include "Scripts/Extensions/BattleSteps.h"

#include <utility>

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Hero/Hero.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/RenderTweens.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace battle {

engine::GameObject* FindClosestTarget(const engine::Component& unit, std::uint32_t mask) {
    engine::Collider* nearest = engine::Physics::NearestInCircle(
        unit.scene(), unit.transform().position().xy(), kSearchRadius, mask);
    return nearest ? &nearest->gameObject() : nullptr;
}

namespace {

// `target` takes `damage` when it carries `Unit` and is tagged `unitTag`, or carries `Tower` and
// is tagged `towerTag`; true when the tag is one of the two.
template <typename Unit, typename TowerKind>
bool HitByTag(engine::GameObject& target, int damage, const char* unitTag, const char* towerTag) {
    if (target.CompareTag(unitTag)) {
        if (auto* unit = target.GetComponent<Unit>()) unit->HeroTakeDamage(damage);
        return true;
    }
    if (target.CompareTag(towerTag)) {
        if (auto* tower = target.GetComponent<TowerKind>()) tower->TakeDamage(damage);
        return true;
    }
    return false;
}

}  // namespace

bool HitEnemySide(engine::GameObject& target, int damage) {
    return HitByTag<Enemy, EnemyTowerController>(target, damage, "Enemy", "EnemyTower");
}

bool HitHeroSide(engine::GameObject& target, int damage) {
    return HitByTag<Hero, TowerController>(target, damage, "Hero", "Tower");
}

engine::Vec2 MuzzlePosition(const engine::Transform* muzzle, const engine::Component& shooter) {
    return (muzzle ? *muzzle : shooter.transform()).position().xy();
}

namespace {
std::vector<engine::Collider*>& SpareAreaHits() {
    thread_local std::vector<engine::Collider*> spare;
    return spare;
}
}  // namespace

AreaHits::AreaHits(engine::Scene& scene, engine::Vec2 centre, float radius, std::uint32_t mask)
    : hits_(std::exchange(SpareAreaHits(), {})) {
    engine::Physics::OverlapCircleFromGrid(scene, centre, radius, mask, hits_);
}

AreaHits::~AreaHits() {
    SpareAreaHits() = std::move(hits_);
}

bool CloseIn(engine::Transform& self, const engine::GameObject& target, float range,
             float moveSpeed, engine::Animator* animator) {
    const engine::Vec2 from = self.position().xy();
    const engine::Vec2 to = target.transform().position().xy();
    const engine::Vec2 delta = to - from;
    const float distance = delta.Length();
    if (distance <= range) return true;
    const float step = moveSpeed * engine::Time::deltaTime();
    const engine::Vec2 next = distance <= step ? to : from + delta * (step / distance);
    self.setPosition({next.x, next.y, 0});
    if (animator) animator->Play("run");
    return false;
}

bool TakeCooldown(float& lastAttackTime, float cooldown) {
    const float now = static_cast<float>(engine::Time::time());
    if (now - lastAttackTime < cooldown) return false;
    lastAttackTime = now;
    return true;
}

void LogAttack(const engine::GameObject& attacker, const engine::GameObject& target, int damage,
               bool area) {
    if (!engine::Log::Listening()) return;
    // Written on every hit: the line is built in a buffer that keeps its room.
    thread_local std::string line;
    line.clear();
    line.append(attacker.name()).append(" is attacking ").append(target.name()).append(" with ");
    line.append(area ? "area of effect" : "single target").append(" attack for ");
    line.append(std::to_string(damage)).append(" damage!");
    engine::Log::Info(line);
}

void PlayHitFeedback(engine::GameObject& object, engine::SpriteRenderer* renderer,
                     engine::Color flash, engine::Color originalColor, engine::Vec2 originalScale,
                     engine::Vec2 reduction) {
    if (renderer) {
        engine::SpriteRenderer* target = renderer;
        engine::TweenColor(*renderer, flash, 0.1f).OnComplete([target, originalColor] {
            // The tween ends silently with its object, so the renderer is still there.
            engine::TweenColor(*target, originalColor, 0.1f).SetDelay(0.1f);
        });
    }
    engine::Transform* transform = &object.transform();
    const engine::Vec3 squashed{originalScale.x * reduction.x, originalScale.y * reduction.y, 0};
    engine::ScaleTo(*transform, squashed, 0.1f).OnComplete([transform, originalScale] {
        engine::ScaleTo(*transform, {originalScale.x, originalScale.y, 0}, 0.1f);
    });
}

}  // namespace battle
