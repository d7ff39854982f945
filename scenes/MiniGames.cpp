/*
 * Builds the runner and boat scenes out of the same parts: a frame with title and instructions, a
 * wallet, a card that ends the round and a way back to the menu. Each builder reads arcade.json,
 * creates its game manager, then gives it the rects it moves, the texts it writes and the round
 * card. Buttons reach the manager through Ref handles, so it is created before them. Creation
 * order is also drawing order, which is why the way back comes last.
 */
#include "scenes/MiniGames.h"

#include <functional>
#include <string>

#include "Scripts/Data/ArcadeContent.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Data/GameContent.h"
#include "Scripts/Manager/Menu/LoadingScene.h"
#include "Scripts/MiniGame/BoatGameManager.h"
#include "Scripts/MiniGame/RoundOverPanel.h"
#include "Scripts/MiniGame/RunnerGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprites.h"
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
    // Heights here count down from the top edge: the title panel takes 150 to 300 and the
    // instruction card 310 to 486. The score labels start at 506, so a taller card would run into
    // them.
    GameObject& canvas = BuildPlainScreen(scene);
    ui_kit::AddImage(ui_kit::Fill(scene, "Backdrop", canvas), ui_kit::Art(backdrop));
    // Gold on a panel: the backdrops are too bright behind it.
    GameObject& titlePanel =
        ui_kit::Node(scene, "MiniGameTitlePanel", canvas, {{0.5f, 1}, {0.5f, 1}, {0, -150}, {640, 150}});
    ui_kit::AddImage(titlePanel, ui_kit::Art("panel"));
    ui_kit::AddText(ui_kit::Fill(scene, "MiniGameTitle", titlePanel), title, {110, kGold});
    GameObject& howToCard =
        ui_kit::Node(scene, "HowToPanel", canvas, {{0.5f, 1}, {0.5f, 1}, {0, -310}, {1000, 176}});
    ui_kit::AddImage(howToCard, ui_kit::Art("panel"));
    // The last value turns bold off. The alignment equals the default and is written out only
    // because the fields are filled in order.
    ui_kit::AddText(ui_kit::Fill(scene, "HowToText", howToCard), howTo,
                    {40, kLabel, Alignment::MiddleCenter, false});
    return canvas;
}

// BACK, top left: it opens the loading panel, whose loading screen then loads "GAME". The panel
// is built after the button, so it covers it once shown.
void BuildWayBack(Scene& scene, GameObject& canvas) {
    // Inset 24 from the corner and 110 high, the button ends 134 below the top edge, just above
    // the title panel at 150.
    Button& back = CaptionButton(scene, "BackButton", canvas,
                                 {{0, 1}, {0, 1}, {24, -24}, {240, 110}}, "BACK", 52);
    GameObject& panel = ui_kit::Fill(scene, "SceneLoadingPanel", canvas);
    // The dim picture takes the pointer, so once the panel is shown, presses no longer reach the
    // game's controls under it.
    ui_kit::AddImage(panel, nullptr, kDim, true);
    auto& loading = panel.AddComponent<LoadingScene>();
    loading.loadingSlider = BuildLoadingBar(scene, panel, 0, "BACK TO THE MENU");
    // Hidden until BACK is pressed; showing the panel is what sets its LoadingScene going, so it
    // must not start active.
    panel.SetActive(false);
    // The listener holds a Ref and tests it, so a press does nothing if the panel is already gone.
    back.AddListener([ref = Ref<GameObject>(panel)] {
        if (ref) ref->SetActive(true);
    });
}

// The wallet a finished round pays into, with the starting values the game scene gives it.
// Returns what PLAY asks of it.
int BuildWallet(Scene& scene) {
    // The price comes from the same settings file as the balances but is not part of the wallet,
    // so it is returned for the round card to keep.
    const WalletSettings settings = GameContent::LoadWallet(Sprites::PathOf("settings.json"));
    auto& wallet = scene.CreateObject("DataManager").AddComponent<DataManager>();
    wallet.gold = settings.gold;
    wallet.xp = settings.xp;
    wallet.energy = settings.energy;
    return settings.playEnergyPrice;
}

// What a round pays, said under how to play: "Rock: +1 gold +1 XP, 5 rocks: +1 energy".
std::string PayLine(const MiniGameReward& reward, const std::string& one, const std::string& many) {
    std::string line = one + ": +" + std::to_string(reward.goldPerPoint) + " gold +" +
                       std::to_string(reward.xpPerPoint) + " XP";
    // Zero or less means the game pays no energy, and the line then stops after the XP, as in
    // "Catch: +2 gold +1 XP".
    if (reward.pointsPerEnergy > 0)
        line += ", " + std::to_string(reward.pointsPerEnergy) + " " + many + ": +1 energy";
    return line;
}

// The card that ends a round, in the middle of the screen over the play, with the button that
// starts the next one; BACK stays free beside it. Inactive until a round ends.
RoundOverPanel& BuildRoundOver(Scene& scene, GameObject& canvas, int playEnergyPrice,
                               std::function<void()> again) {
    // The pivot is the card's centre, so it covers 600 to 1240 above the bottom edge. That leaves
    // both BACK at the top and the runner's JUMP button, which ends at 400, uncovered.
    GameObject& card = ui_kit::Node(scene, "RoundOverPanel", canvas,
                                    {{0.5f, 0}, {0.5f, 0.5f}, {0, 920}, {960, 640}});
    // Taking the pointer keeps presses on the card from reaching what lies under it.
    ui_kit::AddImage(card, ui_kit::Art("panel"), Color::White(), true);
    auto& panel = card.AddComponent<RoundOverPanel>();
    panel.panel = card;
    ui_kit::Label(scene, "RoundOverTitle", card, {{0.5f, 1}, {0.5f, 1}, {0, -30}, {900, 100}},
                  "ROUND OVER", {80, kGold});
    panel.scoreText = ui_kit::Label(scene, "RoundScoreText", card,
                                    {{0.5f, 1}, {0.5f, 1}, {0, -135}, {900, 70}}, "",
                                    {52, kLabel});
    // One stem names all three objects: "RoundGold" gives RoundGoldChip, RoundGoldIcon and
    // RoundGoldText. The chips are 280 wide and set 300 apart, which leaves gaps of 20 and fits
    // the 960 wide card.
    auto gain = [&](const std::string& stem, const std::string& icon, float x, Color colour) {
        return Ref<Text>(ui_kit::IconLabel(scene, card, stem,
                                           {{0.5f, 1}, {0.5f, 1}, {x, -225}, {280, 110}}, icon,
                                           stem + "Text", {56, colour}));
    };
    panel.goldText = gain("RoundGold", "icon_gold", -300, kGold);
    panel.energyText = gain("RoundEnergy", "icon_energy", 0, kEnergy);
    panel.xpText = gain("RoundXp", "icon_xp", 300, kXp);
    panel.walletText = ui_kit::Label(scene, "RoundWalletText", card,
                                     {{0.5f, 1}, {0.5f, 1}, {0, -350}, {900, 64}}, "",
                                     {44, kEnergy});
    panel.playEnergyPrice = playEnergyPrice;
    // Measured from the card's bottom edge, the button takes 36 to 206. The wallet line above it
    // ends at 226, so there are 20 pixels between them.
    Button& button = CaptionButton(scene, "PlayAgainButton", card,
                                   {{0.5f, 0}, {0.5f, 0}, {0, 36}, {440, 170}}, "AGAIN", 80);
    button.AddListener(std::move(again));
    card.SetActive(false);
    return panel;
}

// `y` places the label's top edge. At 80 high, labels at -506 and -586 meet without overlapping.
Text& ScoreLabel(Scene& scene, GameObject& canvas, const std::string& name, float y) {
    return ui_kit::Label(scene, name, canvas, {{0.5f, 1}, {0.5f, 1}, {0, y}, {1000, 80}}, "",
                         {56, kOutline});
}

}  // namespace

void BuildRunnerGame(Scene& scene) {
    Scene::Batch batch(scene);
    const ArcadeSettings arcade = ArcadeSettings::Load(Sprites::PathOf("arcade.json"));
    GameObject& canvas =
        BuildFrame(scene, "sky", "RUNNER",
                   "Tap JUMP to hop over the rocks.\nA hit ends the round.\n" +
                       PayLine(arcade.runnerReward, "Rock", "rocks"));
    const int playEnergyPrice = BuildWallet(scene);
    auto& game = scene.CreateObject("RunnerGameManager").AddComponent<RunnerGameManager>();
    game.rocksPerRound = arcade.rocksPerRound;
    game.reward = arcade.runnerReward;
    // The ground's top edge lies 28 pixels above groundY, where the runner and the rock have their
    // feet, so both stand slightly inside the strip. They are created later and so draw over it.
    GameObject& ground = ui_kit::Node(scene, "Ground", canvas,
                                      {{0.5f, 0}, {0.5f, 1}, {0, game.groundY + 28}, {1200, 160}});
    ui_kit::AddImage(ground, ui_kit::Art("ground"));

    GameObject& runner =
        ui_kit::Node(scene, "Runner", canvas, {{0, 0}, {0.5f, 0}, {260, game.groundY}, {220, 220}});
    ui_kit::AddImage(runner, ui_kit::Art("hero_angel"));
    // Centred at x 1200 and 160 wide, the rock starts with its left edge at 1120, outside the 1080
    // wide screen.
    GameObject& rock =
        ui_kit::Node(scene, "Rock", canvas, {{0, 0}, {0.5f, 0}, {1200, game.groundY}, {160, 100}});
    ui_kit::AddImage(rock, ui_kit::Art("rock"));
    // The manager gets the rects themselves; both are anchored to the canvas's bottom-left corner,
    // so their positions are plain screen coordinates.
    game.runner = *runner.GetComponent<RectTransform>();
    game.rock = *rock.GetComponent<RectTransform>();
    game.scoreText = ScoreLabel(scene, canvas, "ScoreText", -506);
    game.bestText = ScoreLabel(scene, canvas, "BestText", -586);

    Button& jump = CaptionButton(scene, "JumpButton", canvas,
                                 {{0.5f, 0}, {0.5f, 0}, {0, 180}, {520, 220}}, "JUMP", 100);
    jump.AddListener([ref = Ref<RunnerGameManager>(game)] {
        if (ref) ref->Jump();
    });
    game.roundOver = BuildRoundOver(scene, canvas, playEnergyPrice,
                                    [ref = Ref<RunnerGameManager>(game)] {
        if (ref) ref->PlayAgain();
    });
    // Built last, so the loading panel covers everything, the round card included.
    BuildWayBack(scene, canvas);
}

// Uses the same frame, wallet and round card as the runner, but has no action button and no best
// score label.
void BuildBoatGame(Scene& scene) {
    Scene::Batch batch(scene);
    const ArcadeSettings arcade = ArcadeSettings::Load(Sprites::PathOf("arcade.json"));
    GameObject& canvas = BuildFrame(
        scene, "water", "BOAT",
        "Drag to steer the boat under the tokens.\n" + std::to_string(arcade.tokensPerRound) +
            " drop in a round.\n" + PayLine(arcade.boatReward, "Catch", "catches"));
    const int playEnergyPrice = BuildWallet(scene);
    auto& game = scene.CreateObject("BoatGameManager").AddComponent<BoatGameManager>();
    // The instructions above print this same setting, so the text and the round length cannot
    // disagree.
    game.tokensPerRound = arcade.tokensPerRound;
    game.reward = arcade.boatReward;
    // Token and boat both start at x 540, the middle of the 1080 wide screen. The boat is created
    // second, so it draws in front of the token.
    GameObject& token =
        ui_kit::Node(scene, "Token", canvas, {{0, 0}, {0.5f, 0.5f}, {540, 1350}, {110, 110}});
    ui_kit::AddImage(token, ui_kit::Art("icon_token"));
    GameObject& boat =
        ui_kit::Node(scene, "Boat", canvas, {{0, 0}, {0.5f, 0.5f}, {540, game.boatY}, {300, 225}});
    ui_kit::AddImage(boat, ui_kit::Art("boat"));
    game.boat = *boat.GetComponent<RectTransform>();
    game.token = *token.GetComponent<RectTransform>();
    game.scoreText = ScoreLabel(scene, canvas, "ScoreText", -506);
    game.roundOver = BuildRoundOver(scene, canvas, playEnergyPrice,
                                    [ref = Ref<BoatGameManager>(game)] {
        if (ref) ref->PlayAgain();
    });
    BuildWayBack(scene, canvas);
}
