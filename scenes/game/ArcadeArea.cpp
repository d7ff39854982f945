/*
 * Builds the arcade as one full-screen panel that carries the OldMenuManager component and wires
 * its controls to it. Each button reaches that component through Listen, which tests a Ref at
 * every press. BuildArcade finds "MenuUIManager" and "MenuCard" by name, so both must already
 * stand in the scene; when one is absent, its link or button is left out. Later children draw over
 * earlier ones, so the order is games, cards, CLOSE and then the loading panel. The panel is
 * switched off at the very end, and TogglePanel opens and closes it.
 */
#include "scenes/game/ArcadeArea.h"

#include <array>
#include <functional>
#include <string>

#include "Scripts/Manager/Menu/MenuUIManager.h"
#include "Scripts/Manager/Menu/OldMenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "scenes/LoadingScreen.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/StagesArea.h"

using namespace engine;
using namespace game_look;

namespace {

constexpr Color kDim = Color::Hex(0x0a1a3f, 0.85f);

struct Card {
    const char* title;
    const char* text;
};

// The walk through the arcade; the first four close with a button, the last by itself.
constexpr std::array<Card, 5> kCards{{
    {"THE ARCADE", "Two small games to play between battles. They cost no energy."},
    {"RUNNER", "Tap JUMP to hop your hero over the rocks that roll in. How many can you clear?"},
    {"BOAT", "Drag your finger to steer the boat under the tokens that drop from the sky."},
    {"THE WAY BACK", "Each game has a BACK button at the top: it brings you back to the menu."},
    {"HAVE FUN!", "Pick a game below."},
}};

using Operation = void (OldMenuManager::*)();
// Entry i closes card i + 1, so the order must follow kCards. Four entries serve five cards
// because BuildCard never looks up a button for the last one.
constexpr std::array<Operation, 4> kCardButtons{
    &OldMenuManager::TutorialPanel1Off, &OldMenuManager::TutorialPanel2Off,
    &OldMenuManager::TutorialPanel3Off, &OldMenuManager::TutorialPanel4Off};

// Presses of `button` call `call` on the arcade while it exists.
void Listen(Button& button, OldMenuManager& arcade, std::function<void(OldMenuManager&)> call) {
    // Both captures are held by value because the listener outlives this call; a captured
    // reference to the parameter would dangle by the first press.
    button.AddListener([ref = Ref<OldMenuManager>(arcade), call = std::move(call)] {
        if (ref) call(*ref);
    });
}

// Card `number` (1 to 5) of the walk, over the top of the arcade; inactive until its turn.
GameObject& BuildCard(Scene& scene, GameObject& arcadePanel, int number, OldMenuManager& arcade) {
    // Names count from 1 and the array from 0, so card 4 reads kCards[3]. The index is not
    // checked: `number` has to stay within 1 to 5.
    const Card& card = kCards[static_cast<std::size_t>(number - 1)];
    const std::string stem = "MenuTutorialPanel" + std::to_string(number);
    // Follows the size of kCards. A sixth card would give the fifth a NEXT button, so kCardButtons
    // would need a fifth entry too.
    const bool last = number == static_cast<int>(kCards.size());
    GameObject& panel =
        ui_kit::Node(scene, stem, arcadePanel,
                     {{0.5f, 1}, {0.5f, 1}, {0, -190}, {1000, last ? 220.0f : 380.0f}});
    // The last card takes no pointer: the games below stay a tap away.
    ui_kit::AddImage(panel, ui_kit::Art("panel"), Color::White(), !last);
    ui_kit::Label(scene, stem + "Title", panel, {{0.5f, 1}, {0.5f, 1}, {0, -20}, {940, 80}},
                  card.title, {60, kGold});
    // The text box ends at x = 40 + 650 = 690, and NEXT starts at 1000 - 30 - 260 = 710. The two
    // share some height, so only this gap of 20 keeps long text off the button.
    ui_kit::Label(scene, stem + "Text", panel, {{0, 1}, {0, 1}, {40, -104}, {650, 166}}, card.text,
                  {40, kLabel, Alignment::UpperLeft, false})
        .wrap = true;
    // mem_fn turns the member pointer into a callable that takes the arcade, which is the shape
    // Listen expects.
    if (!last)
        Listen(CaptionButton(scene, "TutorialPanel" + std::to_string(number) + "OffButton", panel,
                             {{1, 0}, {1, 0}, {-30, 30}, {260, 110}}, "NEXT", 52),
               arcade, std::mem_fn(kCardButtons[static_cast<std::size_t>(number - 1)]));
    panel.SetActive(false);
    return panel;
}

// One of the games: its picture and name on a big button.
void BuildGameButton(Scene& scene, GameObject& card, const std::string& name, float x,
                     const std::string& picture, const std::string& caption, OldMenuManager& arcade,
                     Operation start) {
    // At x = -235 and 235 the two 420-wide buttons span -445 to -25 and 25 to 445, which leaves 50
    // between them inside the 1000-wide card.
    Button& button = ui_kit::AddButton(
        scene, name, card, {{0.5f, 0}, {0.5f, 0}, {x, 60}, {420, 420}}, ui_kit::Art("button"));
    Listen(button, arcade, std::mem_fn(start));
    GameObject& image = ui_kit::Node(scene, name + "Picture", button.gameObject(),
                                     {{0.5f, 1}, {0.5f, 1}, {0, -30}, {260, 260}});
    ui_kit::AddImage(image, ui_kit::Art(picture));
    ui_kit::Label(scene, name + "Name", button.gameObject(),
                  {{0.5f, 0}, {0.5f, 0}, {0, 70}, {400, 80}}, caption, {64, kOutline});
}

}  // namespace

void BuildArcade(Scene& scene, GameObject& canvas) {
    GameObject& panel = ui_kit::Fill(scene, "ArcadePanel", canvas);
    // The dim backdrop takes the pointer, so a tap beside the card does not reach the menu
    // underneath.
    ui_kit::AddImage(panel, nullptr, kDim, true);
    auto& arcade = panel.AddComponent<OldMenuManager>();
    // The object of this name must carry a MenuUIManager, as the component is dereferenced at
    // once.
    if (GameObject* strip = FindNamed(scene, "MenuUIManager"))
        arcade.uiManager = *strip->GetComponent<MenuUIManager>();

    GameObject& card =
        ui_kit::Node(scene, "ArcadeCard", panel, {{0.5f, 0}, {0.5f, 0}, {0, 300}, {1000, 900}});
    ui_kit::AddImage(card, ui_kit::Art("panel"));
    ui_kit::Label(scene, "ArcadeTitle", card, {{0.5f, 1}, {0.5f, 1}, {0, -40}, {900, 150}},
                  "ARCADE", {120, kGold});
    ui_kit::Label(scene, "ArcadeLine", card, {{0.5f, 1}, {0.5f, 1}, {0, -190}, {900, 80}},
                  "Small games that pay gold and energy.", {40, kLabel});
    BuildGameButton(scene, card, "RunGameStartButton", -235, "hero_angel", "RUNNER", arcade,
                    &OldMenuManager::RunGameStart);
    BuildGameButton(scene, card, "BoatGameStartButton", 235, "boat", "BOAT", arcade,
                    &OldMenuManager::BoatGameStart);

    arcade.tutorialPanel1 = BuildCard(scene, panel, 1, arcade);
    arcade.tutorialPanel2 = BuildCard(scene, panel, 2, arcade);
    arcade.tutorialPanel3 = BuildCard(scene, panel, 3, arcade);
    arcade.tutorialPanel4 = BuildCard(scene, panel, 4, arcade);
    arcade.tutorialPanel5 = BuildCard(scene, panel, 5, arcade);

    // Open and close: the ARCADE button in the menu card, CLOSE at the bottom of the arcade.
    const auto toggle = [panelRef = Ref<GameObject>(panel)](OldMenuManager& self) {
        // The panel has a Ref of its own beside the arcade's, and the same callable is copied into
        // both the CLOSE and the ARCADE button.
        if (panelRef) self.TogglePanel(*panelRef);
    };
    Listen(CaptionButton(scene, "CloseArcadeButton", panel,
                         {{0.5f, 0}, {0.5f, 0}, {0, 120}, {360, 130}}, "CLOSE", 60),
           arcade, toggle);
    // This button hangs in the menu card, outside the arcade panel: inside it, it would be hidden
    // along with the closed panel.
    if (GameObject* menuCard = FindNamed(scene, "MenuCard"))
        Listen(CaptionButton(scene, "OpenArcadeButton", *menuCard,
                             {{1, 0}, {1, 0}, {-24, 30}, {240, 110}}, "ARCADE", 46),
               arcade, toggle);

    GameObject& loading = ui_kit::Fill(scene, "SceneLoadingPanel", panel);
    ui_kit::AddImage(loading, nullptr, kDeepWater, true);
    arcade.sceneLoadingPanel = loading;
    arcade.loadingSlider = BuildLoadingBar(scene, loading, 0, "LOADING");
    // Switched off on its own as well, so that opening the arcade panel does not bring the loading
    // screen up with it.
    loading.SetActive(false);
    panel.SetActive(false);
}
