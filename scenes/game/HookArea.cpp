#include <utility>

#include "Scripts/Data/GameContent.h"
#include "Scripts/Hook/HeroSpawner.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Hook/HookSounds.h"
#include "Scripts/Hook/HookedHero.h"
#include "Scripts/Managers/HookManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprites.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"

using namespace engine;
using namespace game_look;

namespace {

constexpr Vec3 kHookRest{0, -10, 0};
constexpr float kLineLength = 300;  // reaches the surface from any depth the price table allows

// Tokens have a physics layer of their own: only the hook listens to their contacts, so tokens
// crossing each other make none.
constexpr int kTokenLayer = 10;

Hook& BuildHook(Scene& scene, const HookSettings& settings) {
    // The hook's origin is the bottom of its bend; the ring sits 1.9 m above it.
    GameObject& object = scene.CreateObject("Hook");
    object.transform().setPosition(kHookRest);
    AddSprite(object, Sprites::Load("art/hook.png", 80, {0.5f, 0.09f}), kHook);
    auto& collider = object.AddComponent<CircleCollider>();
    collider.isTrigger = true;
    collider.radius = settings.hookColliderRadius;
    collider.offset = {-0.24f, 0.35f};

    // Caught tokens hang just under the bend.
    GameObject& attach = scene.CreateObject("HookedTransform", &object.transform());
    attach.transform().setLocalPosition({-0.2f, -0.9f, 0});

    GameObject& line = scene.CreateObject("HookLine", &object.transform());
    AddSprite(line, Sprites::Load("art/line.png", 100, {0.5f, 0}), kLine);
    line.transform().setLocalPosition({0, 2.0f, 0});
    line.transform().setLocalScale({1, kLineLength / 2.56f, 1});

    auto& hook = object.AddComponent<Hook>();
    hook.hookedTransform = attach.transform();
    return hook;
}

// Short synthesised effects: a falling whoosh for the throw, a rising blip per catch, a chime for
// the credit.
void BuildHookSounds(Scene& scene, Hook& hook) {
    GameObject& object = scene.CreateObject("HookSounds");
    auto source = [&](ClipPtr clip) {
        auto& s = object.AddComponent<AudioSource>();
        s.clip = std::move(clip);
        return Ref<AudioSource>(s);
    };
    auto& sounds = object.AddComponent<HookSounds>();
    sounds.hook = hook;
    sounds.throwSound =
        source(AudioClip::Sweep(900, 220, 0.35f, 0.35f, Waveform::Triangle, "throw"));
    sounds.catchSound =
        source(AudioClip::Sweep(660, 990, 0.12f, 0.3f, Waveform::Triangle, "catch"));
    sounds.creditSound = source(AudioClip::Tone(1320, 0.3f, 0.25f, Waveform::Sine, "coin"));
}

Template TokenTemplate() {
    return [](GameObject& root) {
        root.setName("HookedHero");
        root.setTag("HookedHero");
        root.setLayer(kTokenLayer);
        AddSprite(root, nullptr, kTokens);
        root.AddComponent<CircleCollider>();
        root.AddComponent<HookedHero>();
    };
}

}  // namespace

Hook& BuildHookAndField(Scene& scene, const HookSettings& settings, HookManager& stats) {
    Layers::Define(kTokenLayer, "Token");
    // Tokens meet nothing but the hook: kept out of Box2D, the field costs the step one grid build
    // and the hook's look-up in it, and a token's move no re-insert into Box2D's tree.
    auto& physics = scene.Service<PhysicsWorld>();
    physics.SetLayersTouch(kTokenLayer, kTokenLayer, false);
    physics.SetLayerPassive(kTokenLayer, true);

    Hook& hook = BuildHook(scene, settings);
    hook.hookManager = stats;
    BuildHookSounds(scene, hook);

    auto& spawner = scene.CreateObject("HeroSpawner").AddComponent<HeroSpawner>();
    spawner.heroPrefab = TokenTemplate();
    spawner.heroTypes = settings.heroTypes;
    return hook;
}
