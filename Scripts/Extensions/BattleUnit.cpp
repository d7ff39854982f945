/*
 * Drives a fighting unit's frame, damage and pooled lives. OnUpdate picks a target, moves, sets
 * the draw order and attacks, with derived classes supplying the numbers and the attacks
 * themselves. LoseHealth sets the death flag that stops updates and further damage until Revive
 * clears it. Revive and the hit feedback rely on the looks TakeLooks stored earlier.
 */
#include "Scripts/Extensions/BattleUnit.h"

#include <vector>

#include "Scripts/Bullet/BulletController.h"
#include "Scripts/Extensions/BattleState.h"
#include "Scripts/Extensions/BattleSteps.h"
#include "Scripts/Particle/FloatingNumbers.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"

namespace {
// Where a hit's number starts: just over the unit's health bar.
constexpr float kNumberHeight = 2.6f;
}  // namespace

void BattleUnit::OnEnable() {
    pause_.Listen(
        scene(), [this] { OnThrowStartingCallBack(); }, [this] { OnThrowEndingCallBack(); });
    // A unit that enters a battle standing still stands still with it.
    onThrow = pause_.holdsStill();
}

void BattleUnit::OnDisable() {
    pause_.Stop();
}

engine::GameObject* BattleUnit::FindClosestTarget() const {
    return battle::FindClosestTarget(*this, targetLayerMask);
}

void BattleUnit::OnUpdate() {
    if (!Configured() || dead_) return;
    engine::GameObject* target = FindClosestTarget();
    if (!target || onThrow) return;
    const bool inRange =
        battle::CloseIn(transform(), *target, AttackRange(), WalkSpeed(), animator.get());
    // Set after the walk, so the order matches the depth the unit now stands at.
    if (characterSpriteRenderer)
        characterSpriteRenderer->sortingOrder =
            battle::DepthOrder(transform().position().y, baseSortingOrder_);
    if (inRange) Attack(*target);
}

bool BattleUnit::TakeAttack(engine::GameObject& target) {
    // A granted cooldown is spent here, before the attack runs and whatever it hits.
    if (!battle::TakeCooldown(lastAttackTime, AttackCooldown())) return false;
    if (AreaOfEffect())
        PerformAreaAttack();
    else
        PerformSingleTargetAttack(target);
    return true;
}

void BattleUnit::PlayAnimation(const char* state) {
    if (animator) animator->Play(state);
}

bool BattleUnit::LoseHealth(int damage) {
    if (!Configured() || dead_ || BattleState::Of(scene()).over()) return false;
    health = engine::SaturatingSubtract(health, damage);
    if (healthSlider) healthSlider->setValue(static_cast<float>(health));
    if (FloatingNumbers* numbers = FloatingNumbers::instance.get())
        numbers->ShowDamage(transform().position().xy() + engine::Vec2{0, kNumberHeight}, damage,
                            gameObject().CompareTag("Hero"));
    battle::PlayHitFeedback(gameObject(), characterSpriteRenderer.get(), HitFlash(),
                            originalColor, originalScale, scaleReduction);
    // With 30 health and hits of 20, the first leaves 10 and returns false, the second leaves -10
    // and returns true, and a third is turned away at the top.
    if (health > 0) return false;
    dead_ = true;
    return true;
}

namespace {

void CollectShots(const engine::Transform& at, std::vector<BulletController*>& shots) {
    for (engine::Transform* child : at.children()) {
        if (auto* shot = child->gameObject().GetComponent<BulletController>()) shots.push_back(shot);
        CollectShots(*child, shots);
    }
}

}  // namespace

void BattleUnit::ReleaseShots() {
    // Gathered first and released after, so a release that moves a shot elsewhere cannot disturb
    // the walk over the children.
    std::vector<BulletController*> shots;
    CollectShots(transform(), shots);
    for (BulletController* shot : shots) shot->ReleaseBullet();
}

void BattleUnit::TakeLooks() {
    animator = gameObject().GetComponent<engine::Animator>();
    // The picture may be a child of the body (its first: the health bar comes after it).
    characterSpriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>();
    if (characterSpriteRenderer) {
        originalColor = characterSpriteRenderer->color;
        // Must be read before OnUpdate rewrites it: with a base of 5, a unit at the band's front
        // draws at 14, which would otherwise become the new base.
        baseSortingOrder_ = characterSpriteRenderer->sortingOrder;
    }
    originalScale = transform().localScale().xy();
}

void BattleUnit::Revive(engine::Vec3 scale) {
    // The hit feedback of its last life must not reach the new one.
    engine::KillTweensOf(gameObject());
    if (characterSpriteRenderer) characterSpriteRenderer->color = originalColor;
    transform().setLocalScale(scale);
    dead_ = false;
    // At game time 5 with a cooldown of 1, the revived unit can attack at once, since 5 - 0 is not
    // below 1.
    lastAttackTime = 0;
}
