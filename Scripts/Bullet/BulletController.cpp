#include "Scripts/Bullet/BulletController.h"

#include <cmath>

#include "Scripts/Particle/BulletParticleManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

void BulletController::OnCreate() {
    templateScale_ = transform().localScale();
    if (engine::GameObject* holder = scene().FindWithTag("ParticleManager"))
        bulletParticle = holder->GetComponent<BulletParticleManager>();
    if (!bulletParticle)
        engine::Log::Error(gameObject().name() +
                           " found no projectile pools (tag ParticleManager)");
}

void BulletController::OnStart() {
    // Once per object: a first flight that goes on too long is cut short. The call ends with the
    // object's deactivation, so a projectile back in its pool in time is never touched by it.
    ScheduleCall(kBulletSafetyReturn, [this] { ReleaseBullet(); });
}

void BulletController::OnUpdate() {
    // A dead hero waits inactive in its pool: its shots are over as for a destroyed target.
    if (!target || !target->activeInHierarchy() || isReleased) {
        ReleaseBullet();
        return;
    }
    const engine::Vec2 at = transform().position().xy();
    const engine::Vec2 to = targetPosition - at;
    const float left = std::sqrt(to.x * to.x + to.y * to.y);
    const float step = Speed() * engine::Time::deltaTime();
    const engine::Vec2 next = left <= step ? targetPosition : at + to * (step / left);
    transform().setPosition({next.x, next.y, 0});
}

void BulletController::FaceTarget() {
    const engine::Vec2 to = targetPosition - transform().position().xy();
    if (to.x == 0 && to.y == 0) return;
    constexpr float kDegrees = 180 / 3.14159265f;
    transform().setRotation(engine::Quat::Euler(0, 0, std::atan2(to.y, to.x) * kDegrees));
}

void BulletController::ReleaseBullet() {
    if (isReleased) return;
    isReleased = true;
    if (engine::Log::Listening())  // formatted only for a listener
        engine::Log::Info("Bullet released: " + gameObject().name());
    if (!bulletParticle) {
        gameObject().SetActive(false);
        return;
    }
    if (std::optional<Pool>& pool = PoolOf(*bulletParticle)) pool->Release(gameObject());
}

void BulletController::ResetBullet() {
    target.Reset();
    isReleased = false;
    targetPosition = {};
    damage = 0;
    transform().setLocalScale(templateScale_);
}

void BulletController::Touch(engine::Collider& other) {
    if (isReleased || !Damage(other.gameObject())) return;
    if (hitSound && hitSound->gameObject().activeInHierarchy()) hitSound->Play();
    AfterHit(other.gameObject());
}

void BulletController::AfterHit(engine::GameObject&) {
    ReleaseBullet();
}

void BulletController::OnDestroy() {
    // Destroyed in flight with its shooter: its pool must stop counting it as handed out.
    if (isReleased || !bulletParticle) return;
    if (std::optional<Pool>& pool = PoolOf(*bulletParticle)) pool->Discard(gameObject());
}
