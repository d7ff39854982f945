#include "scenes/MiniGames.h"

#include <string>

#include "Scripts/Manager/Menu/LoadingScene.h"
#include "Scripts/MiniGame/BoatGameManager.h"
#include "Scripts/MiniGame/RunnerGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/LoadingScreen.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/StagesArea.h"

using namespace engine;
using namespace game_look;

namespace {

constexpr Color kDim = Color::Hex(0x0a1a3f, 0.9f);

// The screen with its backdrop, the title and how to play; returns the canvas.
GameObject& BuildFrame(Scene& scene, const std::string& backdrop, const std::string& title,
                       const std::string& howTo) {
    GameObject& canvas = BuildPlainScreen(scene);
    ui_kit::AddImage(ui_kit::Fill(scene, "Backdrop", canvas), ui_kit::Art(backdrop));
    // Gold on a panel: the backdrops are too bright behind it.
    GameObject& titlePanel =
        ui_kit::Node(scene, "MiniGameTitlePanel", canvas, {{0.5f, 1}, {0.5f, 1}, {0, -150}, {640, 150}});
    ui_kit::AddImage(titlePanel, ui_kit::Art("panel"));
    ui_kit::AddText(ui_kit::Fill(scene, "MiniGameTitle", titlePanel), title, {110, kGold});
    GameObject& howToCard =
        ui_kit::Node(scene, "HowToPanel", canvas, {{0.5f, 1}, {0.5f, 1}, {0, -310}, {960, 130}});
    ui_kit::AddImage(howToCard, ui_kit::Art("panel"));
    ui_kit::AddText(ui_kit::Fill(scene, "HowToText", howToCard), howTo,
                    {40, kLabel, Alignment::MiddleCenter, false});
    return canvas;
}

// BACK, top left: it opens the loading panel, whose loading screen then loads "GAME". The panel
// is built after the button, so it covers it once shown.
void BuildWayBack(Scene& scene, GameObject& canvas) {
    Button& back = CaptionButton(scene, "BackButton", canvas,
                                 {{0, 1}, {0, 1}, {24, -24}, {240, 110}}, "BACK", 52);
    GameObject& panel = ui_kit::Fill(scene, "SceneLoadingPanel", canvas);
    ui_kit::AddImage(panel, nullptr, kDim, true);
    auto& loading = panel.AddComponent<LoadingScene>();
    loading.loadingSlider = BuildLoadingBar(scene, panel, 0, "BACK TO THE MENU");
    panel.SetActive(false);
    back.AddListener([ref = Ref<GameObject>(panel)] {
        if (ref) ref->SetActive(true);
    });
}

Text& ScoreLabel(Scene& scene, GameObject& canvas, const std::string& name, float y) {
    return ui_kit::Label(scene, name, canvas, {{0.5f, 1}, {0.5f, 1}, {0, y}, {1000, 80}}, "",
                         {56, kOutline});
}

}  // namespace

void BuildRunnerGame(Scene& scene) {
    Scene::Batch batch(scene);
    GameObject& canvas = BuildFrame(scene, "sky", "RUNNER",
                                    "Tap JUMP to hop over the rocks.\nA rock that hits you "
                                    "starts the count again.");
    auto& game = scene.CreateObject("RunnerGameManager").AddComponent<RunnerGameManager>();
    GameObject& ground = ui_kit::Node(scene, "Ground", canvas,
                                      {{0.5f, 0}, {0.5f, 1}, {0, game.groundY + 28}, {1200, 160}});
    ui_kit::AddImage(ground, ui_kit::Art("ground"));

    GameObject& runner =
        ui_kit::Node(scene, "Runner", canvas, {{0, 0}, {0.5f, 0}, {260, game.groundY}, {220, 220}});
    ui_kit::AddImage(runner, ui_kit::Art("hero_angel"));
    GameObject& rock =
        ui_kit::Node(scene, "Rock", canvas, {{0, 0}, {0.5f, 0}, {1200, game.groundY}, {160, 100}});
    ui_kit::AddImage(rock, ui_kit::Art("rock"));
    game.runner = *runner.GetComponent<RectTransform>();
    game.rock = *rock.GetComponent<RectTransform>();
    game.scoreText = ScoreLabel(scene, canvas, "ScoreText", -470);
    game.bestText = ScoreLabel(scene, canvas, "BestText", -550);

    Button& jump = CaptionButton(scene, "JumpButton", canvas,
                                 {{0.5f, 0}, {0.5f, 0}, {0, 180}, {520, 220}}, "JUMP", 100);
    jump.AddListener([ref = Ref<RunnerGameManager>(game)] {
        if (ref) ref->Jump();
    });
    BuildWayBack(scene, canvas);
}

void BuildBoatGame(Scene& scene) {
    Scene::Batch batch(scene);
    GameObject& canvas =
        BuildFrame(scene, "water", "BOAT",
                   "Drag your finger to steer the boat\nand catch the tokens that drop.");
    auto& game = scene.CreateObject("BoatGameManager").AddComponent<BoatGameManager>();
    GameObject& token =
        ui_kit::Node(scene, "Token", canvas, {{0, 0}, {0.5f, 0.5f}, {540, 1350}, {110, 110}});
    ui_kit::AddImage(token, ui_kit::Art("icon_token"));
    GameObject& boat =
        ui_kit::Node(scene, "Boat", canvas, {{0, 0}, {0.5f, 0.5f}, {540, game.boatY}, {300, 225}});
    ui_kit::AddImage(boat, ui_kit::Art("boat"));
    game.boat = *boat.GetComponent<RectTransform>();
    game.token = *token.GetComponent<RectTransform>();
    game.scoreText = ScoreLabel(scene, canvas, "ScoreText", -470);
    BuildWayBack(scene, canvas);
}
