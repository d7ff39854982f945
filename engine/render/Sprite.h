#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A picture: a region of an image file, its pixels per world unit and its pivot.
struct Sprite {
    std::string image;  // path of the PNG, relative to the content folder
    Rect region;        // in image pixels, origin bottom-left; an empty region is the whole image
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};  // fraction of the region
    Vec2 size{0, 0};         // region size in pixels, known once the image is read (0: unknown)
};

// Sprites are shared and immutable once made; swapping a renderer's sprite copies a pointer.
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
