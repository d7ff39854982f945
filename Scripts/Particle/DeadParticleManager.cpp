/*
 * Turns each position raised by Enemy::onDead into a pooled effect at that point; positions are
 * ignored while no pool exists.
 */
#include "Scripts/Particle/DeadParticleManager.h"

#include "Scripts/Enemy/Enemy.h"

void DeadParticleManager::OnCreate() {
    dead_ = Enemy::onDead.Subscribe([this](engine::Vec2 at) { BloodParticleCallBack(at); });
    effect_pools::Make(deadParticlePool, *this, deadParticlePrefabs);
}

void DeadParticleManager::BloodParticleCallBack(engine::Vec2 position) {
    effect_pools::Show(*this, deadParticlePool, position);
}
