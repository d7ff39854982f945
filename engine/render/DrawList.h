#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class Component;
class ParticleEffect;
class Scene;
class SpriteRenderer;

// One picture of the world layer, in world units and independent of any camera.
struct DrawItem {
    SpritePtr sprite;    // null for a particle: a filled disc of diameter size.x
    Vec2 center;         // world position of the picture's centre (not its pivot)
    Vec2 size;           // world units, never negative
    float rotation = 0;  // degrees, counter-clockwise
    bool flipX = false;  // mirrored left-right (negative x scale), before rotation
    bool flipY = false;  // mirrored top-bottom (negative y scale), before rotation
    Color color;
    int sortingOrder = 0;
};

// What a camera shows: a world area mapped onto a rectangle of screen pixels.
struct CameraView {
    Vec2 center;           // world position at the middle of the view
    float halfHeight = 5;  // world units from the middle to the top edge
    Rect pixelRect;        // screen pixels, origin bottom-left, y up
    float screenHeight = 0;

    // Screen pixels per world unit; 0 when the view has no height.
    float pixelsPerUnit() const;
    float halfWidth() const;
    // The visible world area.
    Rect worldRect() const;
    // Screen pixels, origin bottom-left, y up.
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
};

// A DrawItem placed on screen for a renderer whose y axis points down.
struct ScreenQuad {
    Rect rect;        // pixels, x/y the top-left corner, y growing downwards
    float angle = 0;  // degrees, clockwise on screen, about the rectangle's centre
    bool flipX = false;
    bool flipY = false;
};
ScreenQuad ToScreenQuad(const DrawItem& item, const CameraView& view);

// Sprite renderers and particle effects enter the scene's list of what may be drawn as they are
// switched on and leave it as they are switched off, so collecting walks only them.
void AddDrawable(SpriteRenderer& renderer);
void AddDrawable(ParticleEffect& effect);
void RemoveDrawable(const Component& drawable);

// The world layer in drawing order: sprite renderers that are active, enabled and have a sprite,
// and the live particles of active effects, sorted by sortingOrder and then by creation order
// (an effect's particles share its place). The list is written into `items`, whose storage is
// reused from frame to frame.
void CollectSprites(Scene& scene, std::vector<DrawItem>& items);

}  // namespace engine
