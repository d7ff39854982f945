#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
#include "scenes/game/GameAreas.h"
#include "scenes/game/GameLook.h"

using namespace engine;
using namespace game_look;

namespace {
constexpr float kSkyTopY = kCameraHalfHeight + 1;
}  // namespace

void BuildBattleLane(Scene& scene) {
    GameObject& sky = scene.CreateObject("Sky");
    AddSprite(sky, Sprites::Load("art/sky.png", 100, {0.5f, 0}), kSky);
    sky.transform().setPosition({0, kSurfaceY, 0});
    sky.transform().setLocalScale(StretchScale({64, 512}, kSceneryWidth, kSkyTopY - kSurfaceY));

    // Fighters stand on the ground's grass line.
    GameObject& ground = scene.CreateObject("Ground");
    AddSprite(ground, Sprites::Load("art/ground.png", 56, {0.5f, 0}), kGround);
    ground.transform().setPosition({0, kSurfaceY, 0});
    ground.transform().setLocalScale({1.1f, 1, 1});
}
