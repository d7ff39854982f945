/*
 * Swims a token from the left screen edge to the right and back with an endless tween, until it is
 * caught. Creation finds the collider and renderer and measures the left edge, so it must come
 * before SetType, which fills only components already found, and before ResetHero, which starts
 * from that edge. ResetHero turns the collider and the tween on; Hooked turns both off.
 */
#include "Scripts/Hook/HookedHero.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr float kSwimLegSeconds = 3;
constexpr float kSwimDrift = 1;      // metres up or down over one leg
constexpr float kMaxStartDelay = 6;  // seconds
}  // namespace

void HookedHero::OnCreate() {
    coll = gameObject().GetComponent<engine::CircleCollider>();
    rend = gameObject().GetComponentInChildren<engine::SpriteRenderer>();
    // One edge is measured and the swim uses its mirror image, -screenLeft, as the other end,
    // which fits a view centred on x = 0.
    if (engine::Camera* camera = engine::Camera::Main(scene()))
        screenLeft = camera->ScreenToWorldPoint({0, 0, 0}).x;
    else
        engine::Log::Warning("Token " + gameObject().name() +
                             " found no main camera; it swims from x = 0");
}

void HookedHero::SetType(HeroType value) {
    type = std::move(value);
    if (coll) coll->radius = type.collierRadius;
    if (rend) rend->sprite = type.sprite;
}

void HookedHero::ResetHero() {
    // The old loop has no end of its own and would go on moving the token against the new one.
    tweener.Kill();
    const float y = engine::Random::Range(type.minLenght, type.maxLenght);
    if (coll) coll->setEnabled(true);
    engine::Transform& t = transform();
    t.setPosition({screenLeft, y, t.position().z});
    // From y = -30 the far end lies between -31 and -29, so a leg may leave the kind's range by up
    // to 1.
    const float y2 = engine::Random::Range(y - kSwimDrift, y + kSwimDrift);
    const float delay = engine::Random::Range(0.0f, kMaxStartDelay);
    // Each leg reverses the last; the picture turns to face the way it now swims.
    tweener = engine::MoveTo(t, {-screenLeft, y2, 0}, kSwimLegSeconds)
                  .SetEase(engine::Ease::Linear)
                  .SetLoops(-1, engine::LoopType::Yoyo)
                  .SetDelay(delay)
                  .OnStepComplete([self = engine::Ref<HookedHero>(this)] {
                      if (!self) return;
                      engine::Transform& tr = self->transform();
                      engine::Vec3 scale = tr.localScale();
                      tr.setLocalScale({-scale.x, scale.y, scale.z});
                  });
}

void HookedHero::Hooked() {
    if (coll) coll->setEnabled(false);
    tweener.Kill();
}
