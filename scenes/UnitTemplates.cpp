#include "scenes/UnitTemplates.h"

#include <memory>
#include <string>

#include "Scripts/Enemy/EnemyType/MeleeAreaEnemy.h"
#include "Scripts/Enemy/EnemyType/MeleeEnemy.h"
#include "Scripts/Enemy/EnemyType/RangeEnemy.h"
#include "Scripts/Hero/HeroType/IceGolemHero.h"
#include "Scripts/Hero/HeroType/MeleeAreaHero.h"
#include "Scripts/Hero/HeroType/MeleeHero.h"
#include "Scripts/Hero/HeroType/RangeHero.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Selectable.h"
#include "scenes/BattleLayers.h"

using namespace engine;

namespace {

// World drawing order of the lane, above the ground strip.
constexpr int kUnitOrder = 20;
constexpr int kBarOrder = 30;
constexpr Color kBarBack = Color::Hex(0x1b1f2e, 0.85f);
constexpr Color kHeroBar = Color::Hex(0x8be04e);
constexpr Color kEnemyBar = Color::Hex(0xff5a4f);
constexpr float kUnitBarHeight = 2.3f;
constexpr float kUnitBarWidth = 1.0f;  // narrower than the room a unit keeps
constexpr float kColliderRadius = 0.6f;
constexpr Vec3 kMuzzle{0.8f, 1.2f, 0};
constexpr int kShotsInFlight = 4;
// The bar sprite: 64 x 12 pixels at 100 a metre.
constexpr float kBarSpriteWidth = 0.64f;

// A name without spaces plus a number that counts the copies made from one template.
std::string UnitName(const std::string& kind, int& copies) {
    std::string name;
    for (char c : kind)
        if (c != ' ') name += c;
    return name + std::to_string(++copies);
}

// The parts every unit shares, on `root`. The picture is a child, the first, so the run and
// attack bob moves only what is drawn: the body, its collider and what searches and hits see,
// stays where the unit stands.
void BuildUnit(GameObject& root, const std::string& name, const SpritePtr& picture, const char* tag,
               int layer, Color barColour) {
    root.setName(name);
    root.setTag(tag);
    root.setLayer(layer);
    GameObject& pictureObject = root.scene().CreateObject("Picture", &root.transform());
    auto& renderer = pictureObject.AddComponent<SpriteRenderer>();
    // Feet on the root's position, so units of every size stand on the lane.
    if (picture)
        renderer.sprite = Sprites::Load(picture->image, picture->pixelsPerUnit, {0.5f, 0.03f});
    renderer.sortingOrder = kUnitOrder;
    auto& animator = root.AddComponent<Animator>();
    animator.picture = pictureObject.transform();
    // Both motions move the picture, not its scale: the hit squash tweens the scale to absolute
    // values, which a scale motion riding on top would knock off its rest size.
    animator.AddState("run", AnimationState::Bob(0.1f, 0.32f));
    animator.AddState("attack", AnimationState::Bob(0.22f, 0.24f));
    auto& collider = root.AddComponent<CircleCollider>();
    collider.isTrigger = true;
    collider.radius = kColliderRadius;
    AddHealthBar(root, kUnitBarHeight, kUnitBarWidth, barColour);
}

template <typename Shooter>
void AddMuzzle(GameObject& root, Shooter& shooter) {
    GameObject& muzzle = root.scene().CreateObject("BulletTransform", &root.transform());
    muzzle.transform().setLocalPosition(kMuzzle);
    // The shots in flight hang under the muzzle; room for a few keeps shooting free of allocations.
    muzzle.transform().ReserveChildren(kShotsInFlight);
    shooter.bulletTransform = muzzle.transform();
}

}  // namespace

GameObject& AddHealthBar(GameObject& parent, float height, float width, Color fill) {
    Scene& scene = parent.scene();
    const SpritePtr strip = Sprites::Load("art/bar.png");
    GameObject& bar = scene.CreateObject("HealthBar", &parent.transform());
    bar.transform().setLocalPosition({0, height, 0});
    const float scale = width / kBarSpriteWidth;
    bar.transform().setLocalScale({scale, scale, 1});
    auto& back = bar.AddComponent<SpriteRenderer>();
    back.sprite = strip;
    back.color = kBarBack;
    back.sortingOrder = kBarOrder;

    // The fill grows from the bar's left end, inside a thin border of the back.
    GameObject& fillObject = scene.CreateObject("HealthFill", &bar.transform());
    constexpr float kInset = 0.9f;
    fillObject.transform().setLocalPosition({-kBarSpriteWidth * kInset / 2, 0, 0});
    fillObject.transform().setLocalScale({kInset, 0.7f, 1});
    auto& fillRenderer = fillObject.AddComponent<SpriteRenderer>();
    fillRenderer.sprite = Sprites::Load("art/bar.png", 100, {0, 0.5f});
    fillRenderer.color = fill;
    fillRenderer.sortingOrder = kBarOrder + 1;

    auto& slider = bar.AddComponent<Slider>();
    Transform* fillTransform = &fillObject.transform();
    Slider* self = &slider;
    // The bar's own object owns both, so they live exactly as long as each other.
    slider.AddListener([fillTransform, self](float) {
        fillTransform->setLocalScale({kInset * self->normalizedValue(), 0.7f, 1});
    });
    return bar;
}

Template HeroTemplate(HeroClass kind, HeroConfig config) {
    auto copies = std::make_shared<int>(0);
    return [kind, config, copies](GameObject& root) {
        BuildUnit(root, UnitName(config->heroName, *copies), config->heroImage, "Hero", kHeroLayer,
                  kHeroBar);
        Hero* hero = nullptr;
        switch (kind) {
            case HeroClass::Melee:
                hero = &root.AddComponent<MeleeHero>();
                break;
            case HeroClass::MeleeArea:
                hero = &root.AddComponent<MeleeAreaHero>();
                break;
            case HeroClass::Range:
                hero = &root.AddComponent<RangeHero>();
                AddMuzzle(root, static_cast<RangeHero&>(*hero));
                break;
            case HeroClass::IceGolem:
                hero = &root.AddComponent<IceGolemHero>();
                AddMuzzle(root, static_cast<IceGolemHero&>(*hero));
                break;
        }
        hero->heroSO = config;
        hero->targetLayerMask = LayerMask::Of(kEnemyLayer);
    };
}

Template EnemyTemplate(EnemyClass kind, EnemyConfig look) {
    auto copies = std::make_shared<int>(0);
    return [kind, look, copies](GameObject& root) {
        BuildUnit(root, UnitName(look->enemyName, *copies), look->enemyImage, "Enemy", kEnemyLayer,
                  kEnemyBar);
        Enemy* enemy = nullptr;
        switch (kind) {
            case EnemyClass::Melee:
                enemy = &root.AddComponent<MeleeEnemy>();
                break;
            case EnemyClass::MeleeArea:
                enemy = &root.AddComponent<MeleeAreaEnemy>();
                break;
            case EnemyClass::Range:
                enemy = &root.AddComponent<RangeEnemy>();
                AddMuzzle(root, static_cast<RangeEnemy&>(*enemy));
                break;
        }
        enemy->targetLayerMask = LayerMask::Of(kHeroLayer);
    };
}
