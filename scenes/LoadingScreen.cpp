/*
 * Builds the loading scene from two pieces that other UI scenes can use too: a plain screen of
 * camera and canvas, and a loading bar. BuildLoadingScene takes its canvas from the first, puts
 * the title and the hook picture on it, and hands the finished bar to a LoadingScene component
 * through loadingSlider.
 */
#include "scenes/LoadingScreen.h"

#include "Scripts/Manager/Menu/LoadingScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameLook.h"

using namespace engine;
using namespace game_look;

Slider& BuildLoadingBar(Scene& scene, GameObject& parent, float y, const std::string& caption) {
    GameObject& bar = ui_kit::Node(scene, "LoadingSlider", parent,
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {760, 64}});
    ui_kit::AddImage(bar, ui_kit::Art("panel"));
    GameObject& fill = ui_kit::Fill(scene, "LoadingFill", bar);
    ui_kit::AddImage(fill, nullptr, kToken);
    auto& slider = bar.AddComponent<Slider>();
    slider.minValue = 0;
    // The narrow range scales the picture: a value of 0.05 shows the bar half full.
    slider.maxValue = 0.1f;
    slider.fillRect = *fill.GetComponent<RectTransform>();
    slider.setInteractable(false);  // it shows the load; nobody drags it
    // The caption hangs by its top edge 16 pixels under the bar's bottom edge. With the bar
    // centred at -200 and 64 high, it runs from -248 down to -308.
    ui_kit::Label(scene, "LoadingCaption", bar, {{0.5f, 0}, {0.5f, 1}, {0, -16}, {760, 60}},
                  caption, {40, kLabel});
    return slider;
}

GameObject& BuildPlainScreen(Scene& scene) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = kCameraHalfHeight;
    camera.backgroundColor = kDeepWater;

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    return canvas;
}

void BuildLoadingScene(Scene& scene) {
    Scene::Batch batch(scene);
    // The canvas has to exist first, since the title, the hook and the bar are all created as its
    // children.
    GameObject& canvas = BuildPlainScreen(scene);
    ui_kit::Label(scene, "LoadingTitle", canvas,
                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {1000, 170}}, "DEEPCAST", {150, kGold});
    GameObject& hook = ui_kit::Node(scene, "LoadingHook", canvas,
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {128, 192}});
    ui_kit::AddImage(hook, ui_kit::Art("hook"));

    auto& loading = scene.CreateObject("LoadingScene").AddComponent<LoadingScene>();
    loading.loadingSlider = BuildLoadingBar(scene, canvas, -200, "LOADING");
}
