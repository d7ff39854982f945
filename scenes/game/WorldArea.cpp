/*
 * Sets up the camera and the underwater backdrop of the dive: a stretched water picture from the
 * surface to the bottom, with bubbles and rocks spread down its depth. BuildWorld is the single
 * entry point and needs nothing built before it. No manager drives the result, as the bubbles move
 * by endless tweens set here. Height falls with depth, so the scenery sits at negative y.
 */
#include <algorithm>
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tween.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"

using namespace engine;
using namespace game_look;

namespace {

void BuildCamera(Scene& scene) {
    GameObject& object = scene.CreateObject("Main Camera");
    object.setTag("MainCamera");
    // Stands back on z from the scenery at z 0. The view is orthographic, so this distance does
    // not change how large things look; orthographicSize does.
    object.transform().setPosition({0, 0, -10});
    auto& camera = object.AddComponent<Camera>();
    camera.orthographicSize = kCameraHalfHeight;
    camera.backgroundColor = kDeepWater;  // below the gradient's end the sea stays this dark
}

// Bubbles that rise slowly and rocks along the sides, so the dive reads as motion. Deeper ones
// are tinted toward the deep water.
void BuildDepthScenery(Scene& scene) {
    struct Piece {
        float x, y, size;
    };
    constexpr std::array<Piece, 10> bubbles{{{-6, -6, 0.5f},
                                             {4.5f, -14, 0.8f},
                                             {-2.5f, -22, 0.6f},
                                             {7, -29, 1},
                                             {-7.5f, -37, 0.7f},
                                             {2, -45, 0.5f},
                                             {-4, -53, 0.9f},
                                             {6, -61, 0.6f},
                                             {-1, -69, 0.8f},
                                             {5, -76, 0.5f}}};
    constexpr std::array<Piece, 4> rocks{
        {{-6.5f, -31, 1}, {6.8f, -49, 1.2f}, {-6, -66, 1.4f}, {6, -79, 1.1f}}};
    // Both signs are flipped to turn negative heights into a share of the full depth: 0 gives
    // white, which leaves the picture as it is, and the bottom gives the full blue. Halfway down
    // the mix is half. The clamp holds anything above y 0 or below the bottom to the ends of that
    // range.
    auto depthTint = [](float y) {
        return Lerp(Color::White(), Color::Hex(0x3a5a8a),
                    std::clamp(-y / -kWaterBottomY, 0.0f, 1.0f));
    };
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        const Piece& p = bubbles[i];
        GameObject& bubble = scene.CreateObject("Bubble" + std::to_string(i));
        AddSprite(bubble, Sprites::Load("art/bubble.png"), kScenery, depthTint(p.y));
        bubble.transform().setPosition({p.x, p.y, 0});
        bubble.transform().setLocalScale({p.size, p.size, 1});
        // Each bubble climbs 3 units at an even pace, then jumps back to its start and repeats
        // without end. Durations of 5, 6 or 7 seconds and growing delays keep them from moving in
        // step: bubble 4 rises from -37 to -34 in 6 seconds, starting after 1.6.
        MoveY(bubble.transform(), p.y + 3, 5 + static_cast<float>(i % 3))
            .SetEase(Ease::Linear)
            .SetDelay(0.4f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Restart);
    }
    for (std::size_t i = 0; i < rocks.size(); ++i) {
        const Piece& p = rocks[i];
        GameObject& rock = scene.CreateObject("Rock" + std::to_string(i));
        AddSprite(rock, Sprites::Load("art/rock.png", 60), kScenery, depthTint(p.y));
        // Rocks on the right are mirrored so each side's shading faces the middle.
        rock.transform().setPosition({p.x, p.y, 0});
        rock.transform().setLocalScale({p.x > 0 ? -p.size : p.size, p.size, 1});
    }
}

}  // namespace

void BuildWorld(Scene& scene) {
    BuildCamera(scene);
    GameObject& water = scene.CreateObject("Water");
    AddSprite(water, Sprites::Load("art/water.png", 100, {0.5f, 1}), kWater);
    water.transform().setPosition({0, kSurfaceY, 0});
    // The pivot is at the top centre, so the picture hangs from the surface and all of the stretch
    // goes downward. The height, surface minus bottom, ends it at kWaterBottomY, where the
    // camera's background colour takes over.
    water.transform().setLocalScale(
        StretchScale({64, 1024}, kSceneryWidth, kSurfaceY - kWaterBottomY));
    BuildDepthScenery(scene);
}
