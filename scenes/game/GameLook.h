#pragma once

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

// What the areas of the GAME scene share: the palette, the world's layout in metres and the
// drawing order of the world's sprites.
namespace game_look {

// Palette (see content/art/README.md).
inline constexpr engine::Color kGold = engine::Color::Hex(0xffd23f);
inline constexpr engine::Color kEnergy = engine::Color::Hex(0x35e2ff);
inline constexpr engine::Color kXp = engine::Color::Hex(0x8be04e);
inline constexpr engine::Color kToken = engine::Color::Hex(0xff4fb4);
// Token figures: the token pink, a shade lighter, so it reads on the panels' dark blue.
inline constexpr engine::Color kTokenText = engine::Color::Hex(0xff6ec2);
inline constexpr engine::Color kOutline = engine::Color::Hex(0x1b1f2e);
inline constexpr engine::Color kDeepWater = engine::Color::Hex(0x0a1a3f);
inline constexpr engine::Color kLabel = engine::Color::Hex(0xf4f7fb);

// World layout in metres. The camera rests at (0, 0) and shows y from -16 to 16.
inline constexpr float kCameraHalfHeight = 16;
inline constexpr float kSurfaceY = 0.3f;     // top of the water, just below the battle lane
inline constexpr float kWaterBottomY = -80;  // where the water gradient reaches deep navy
inline constexpr float kSceneryWidth = 20;   // a little wider than the 18 m view

// World drawing order, back to front. The line is drawn under the sky and the ground, so the
// part of it above the surface stays hidden.
enum SortingOrder { kWater, kScenery, kLine, kTokens, kHook, kSky, kGround };

engine::SpriteRenderer& AddSprite(engine::GameObject& object, engine::SpritePtr sprite, int order,
                                  engine::Color color = engine::Color::White());

// The scale that stretches a sprite of an image of `pixels`, drawn at ppu 100, to `width` x
// `height` metres.
engine::Vec3 StretchScale(engine::Vec2 pixels, float width, float height);

}  // namespace game_look
