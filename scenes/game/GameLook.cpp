/*
 * Gives the scene's areas one way to add a sprite with its drawing order and tint, and to size one
 * in metres.
 */
#include "scenes/game/GameLook.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace game_look {

engine::SpriteRenderer& AddSprite(engine::GameObject& object, engine::SpritePtr sprite, int order,
                                  engine::Color color) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = order;
    renderer.color = color;
    return renderer;
}

engine::Vec3 StretchScale(engine::Vec2 pixels, float width, float height) {
    // Dividing by 100 gives the size at scale 1, so this fits only sprites loaded at that ppu.
    return {width / (pixels.x / 100), height / (pixels.y / 100), 1};
}

}  // namespace game_look
