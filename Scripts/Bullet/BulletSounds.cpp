/*
 * Plays a shot sound whenever a unit class signals a new projectile: each subscription ignores the
 * signal's arguments and hands its own source to one shared helper.
 */
#include "Scripts/Bullet/BulletSounds.h"

#include "Scripts/Enemy/EnemyType/RangeEnemy.h"
#include "Scripts/Hero/HeroType/IceGolemHero.h"
#include "Scripts/Hero/HeroType/RangeHero.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace {
void Play(const engine::Ref<engine::AudioSource>& source) {
    // An unassigned source, or one on an inactive object, stays silent.
    if (source && source->gameObject().activeInHierarchy()) source->Play();
}
}  // namespace

void BulletSounds::OnCreate() {
    angel_ = RangeHero::onAngelBulletInstante.Subscribe([this](auto&&...) { Play(angelShot); });
    ice_ = IceGolemHero::onIceGolemBulletInstante.Subscribe([this](auto&&...) { Play(iceShot); });
    enemy_ = RangeEnemy::onEnemyBulletInstante.Subscribe([this](auto&&...) { Play(enemyShot); });
}
