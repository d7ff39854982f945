#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

namespace engine {
class CircleCollider;
class SpriteRenderer;
}  // namespace engine

// One catchable hero token of the field. It swims back and forth across the screen at a depth of
// its kind's range until the hook catches it, and is put back into the field after the throw.
class HookedHero : public engine::Component {
  public:
    // A kind of token, set in the editor.
    struct HeroType {
        std::string name;     // the hero kind the battle spawns for a caught token
        int price = 0;        // throw tokens credited when a token of this kind is brought up
        float heroCount = 0;  // tokens of this kind in the field; compared with a whole count
        float minLenght = 0;  // lower end of the world-y range it swims in
        float maxLenght = 0;  // upper end of that range
        float collierRadius = 0.5f;
        engine::SpritePtr sprite;
    };

    HeroType type;
    engine::Ref<engine::CircleCollider> coll;
    engine::Ref<engine::SpriteRenderer> rend;
    float screenLeft = 0;  // world x of the screen's left edge
    engine::Tween tweener;

    const HeroType& Type() const { return type; }
    // Stores the kind and gives the collider its radius and the renderer its picture.
    void SetType(HeroType value);

    // Back to the left edge at a random height of its range, swimming again after a random delay.
    void ResetHero();
    // Caught: takes no more contacts and stops swimming.
    void Hooked();
    const std::string& GetHeroName() const { return type.name; }

  protected:
    void OnCreate() override;
};
