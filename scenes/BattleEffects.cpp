/*
 * Prepares the sounds, projectile templates and particle bursts of a battle and hands them to the
 * components that use them. A template here is a function that gives an object its name,
 * components and settings, so nothing flies or bursts until one is run on an object. The hit
 * sounds are made first because the projectile templates keep references to them. Burst settings
 * are copied into their templates, so they outlast the build step.
 */
#include "scenes/BattleEffects.h"

#include <utility>

#include "Scripts/Bullet/AngelBulletController.h"
#include "Scripts/Bullet/BulletSounds.h"
#include "Scripts/Bullet/IceGolemBulletController.h"
#include "Scripts/Bullet/SkeletonBulletController.h"
#include "Scripts/Particle/BulletParticleManager.h"
#include "Scripts/Particle/DeadParticleManager.h"
#include "Scripts/Particle/IceGolemParticle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "scenes/BattleLayers.h"

using namespace engine;

namespace {

// Over the units and their bars, which the lane draws at 20 and 30.
constexpr int kShotOrder = 35;
// One above the shots, so a burst at the point of impact covers the projectile's picture.
constexpr int kEffectOrder = 36;

// A projectile: its picture along its flight, a small trigger on the projectiles' layer.
template <typename Controller>
Template BulletTemplate(const char* name, const char* art, float radius, AudioSource& hit) {
    // About 1.4 m long, most of a unit's height, so a shot is easy to follow across the lane.
    const SpritePtr sprite = Sprites::Load(art, 68);
    // The sprite is loaded once and shared by the projectiles this template builds. Of `name` only
    // the pointer is kept, so the text must outlive the template, as the string literals passed
    // below do.
    return [name, sprite, radius, hit = Ref<AudioSource>(hit)](GameObject& root) {
        root.setName(name);
        root.setLayer(kBulletLayer);
        auto& picture = root.AddComponent<SpriteRenderer>();
        picture.sprite = sprite;
        picture.sortingOrder = kShotOrder;
        auto& collider = root.AddComponent<CircleCollider>();
        collider.isTrigger = true;
        collider.radius = radius;
        root.AddComponent<Controller>().hitSound = hit;
    };
}

// A burst that flies out and fades well before the pool takes the effect back.
Template EffectTemplate(const char* name, const ParticleBurst& burst) {
    // The burst is captured by value: the caller's local can go out of scope, and later changes to
    // it do not reach the template.
    return [name, burst](GameObject& root) {
        root.setName(name);
        auto& effect = root.AddComponent<ParticleEffect>();
        effect.burst = burst;
        effect.sortingOrder = kEffectOrder;
    };
}

}  // namespace

// Adds a further source on every call, so one object can carry several. Callers keep the returned
// reference to tell them apart.
AudioSource& AddSound(GameObject& object, ClipPtr clip, float volume) {
    auto& source = object.AddComponent<AudioSource>();
    source.clip = std::move(clip);
    source.volume = volume;
    return source;
}

// Meant to run once per scene: it does not look for objects from an earlier call and would create
// a second set.
void BuildBattleEffects(Scene& scene) {
    GameObject& sounds = scene.CreateObject("BulletSounds");
    // Named for the side that shot: the angel and ice projectiles share this source, the
    // skeleton's takes enemyHit.
    AudioSource& heroHit = AddSound(sounds, AudioClip::NoiseBurst(0.09f, 0.6f, "hit"), 1);
    AudioSource& enemyHit =
        AddSound(sounds, AudioClip::Sweep(260, 120, 0.12f, 0.25f, Waveform::Square, "hurt"), 0.7f);
    auto& shots = sounds.AddComponent<BulletSounds>();
    shots.angelShot = AddSound(
        sounds, AudioClip::Sweep(1400, 900, 0.08f, 0.3f, Waveform::Triangle, "arrow"), 0.6f);
    shots.iceShot =
        AddSound(sounds, AudioClip::Sweep(1800, 2600, 0.14f, 0.18f, Waveform::Sine, "frost"), 0.7f);
    shots.enemyShot =
        AddSound(sounds, AudioClip::Sweep(700, 420, 0.1f, 0.16f, Waveform::Square, "bone"), 0.5f);

    GameObject& holder = scene.CreateObject("ParticleManager");
    holder.setTag("ParticleManager");
    auto& pools = holder.AddComponent<BulletParticleManager>();
    pools.skeletonBulletPrefabs = BulletTemplate<SkeletonBulletController>(
        "SkeletonBullet", "art/bullet_skeleton.png", 0.18f, enemyHit);
    pools.angelBulletPrefabs =
        BulletTemplate<AngelBulletController>("AngelBullet", "art/bullet_angel.png", 0.2f, heroHit);
    pools.iceGolemBulletPrefabs = BulletTemplate<IceGolemBulletController>(
        "IceGolemBullet", "art/bullet_ice.png", 0.22f, heroHit);

    // A puff of bone dust as wide as the unit was, big enough to read on a phone.
    ParticleBurst blood;
    blood.count = 28;
    blood.lifetime = 0.65f;
    blood.speed = 4.2f;
    blood.color = Color::Hex(0xe8e1d0);
    blood.size = 0.34f;
    blood.gravity = {0, -6};
    auto& deaths = scene.CreateObject("DeadParticleManager").AddComponent<DeadParticleManager>();
    deaths.deadParticlePrefabs = EffectTemplate("DeadParticle", blood);

    ParticleBurst frost;
    frost.count = 14;
    frost.lifetime = 0.7f;
    frost.speed = 1.6f;
    frost.color = Color::Hex(0x9fe8ff);
    frost.size = 0.14f;
    // Gravity points up here, so the frost drifts upwards while the bone dust, at -6, falls.
    frost.gravity = {0, 1.5f};
    auto& ice = scene.CreateObject("IceGolemParticle").AddComponent<IceGolemParticle>();
    ice.iceParticlePrefabs = EffectTemplate("IceParticle", frost);
}
