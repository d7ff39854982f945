/*
 * Builds the tutorial's cards once, all hidden, and gives them to one TutorialManager that the
 * buttons call to move on. A lesson card's button asks the manager for the step after it, so the
 * cards know nothing of each other; the final card has no button. Titles, pictures and texts come
 * from kLessons, but the steps and the manager's panel fields are named one by one, so adding a
 * lesson takes changes in several places.
 */
#include "scenes/game/TutorialArea.h"

#include <array>
#include <string>

#include "Scripts/Managers/TutorialManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "scenes/UiKit.h"
#include "scenes/game/GameLook.h"
#include "scenes/game/StagesArea.h"

using namespace engine;
using namespace game_look;

namespace {

// Holds plain pointers to string literals, which lets the table be constexpr and leaves nothing to
// free. The picture is a name for ui_kit::Art, and the text carries its own line breaks to suit
// the box beside the picture.
struct Lesson {
    const char* title;
    const char* picture;
    const char* text;
};

// What a new player needs before the first battle, in the order they meet it.
constexpr std::array<Lesson, 3> kLessons{{
    {"THE HOOK", "tutorial_hook",
     "Tap the round button to throw\n"
     "the hook. While it sinks and\n"
     "rises, drag your finger left\n"
     "and right to steer it: every\n"
     "hero token it touches is\n"
     "caught, until it is full."},
    {"TOKENS", "tutorial_tokens",
     "Every token you bring up\n"
     "becomes a hero in the battle\n"
     "and pays its price in throw\n"
     "tokens, the pink chips.\n"
     "Throws cost tokens (the first\n"
     "is free); each enemy killed\n"
     "gives 10."},
    {"WIN THE BATTLE", "tutorial_battle",
     "Your heroes march on the\n"
     "enemy tower on the right.\n"
     "Knock it down to win gold\n"
     "and open the next arena. If\n"
     "your own tower on the left\n"
     "falls, the battle is lost."},
}};
// The lessons and the card that sends the player to PLAY.
constexpr int kCards = static_cast<int>(kLessons.size()) + 1;

// Over the lane of the battle page, between the title and the menu card.
constexpr ui_kit::Place kCardPlace{{0.5f, 1}, {0.5f, 1}, {0, -195}, {1000, 610}};

// The number counts from 1 and drives the object names, the step label and the button's target.
// Card 2 is TutorialPanel2, shows "2 / 4" and has a button object named TutorailPanel3Button.
GameObject& BuildLessonCard(Scene& scene, GameObject& page, const Lesson& lesson, int number,
                            TutorialManager& tutorial) {
    const std::string stem = "TutorialPanel" + std::to_string(number);
    GameObject& card = ui_kit::Node(scene, stem, page, kCardPlace);
    // The final argument makes the panel take the pointer, so taps on the card do not fall through
    // to the page. BuildReadyCard leaves it out to keep PLAY reachable.
    ui_kit::AddImage(card, ui_kit::Art("panel"), Color::White(), true);
    ui_kit::Label(scene, stem + "Title", card, {{0.5f, 1}, {0.5f, 1}, {0, -24}, {940, 80}},
                  lesson.title, {64, kGold});
    GameObject& picture =
        ui_kit::Node(scene, stem + "Picture", card, {{0, 1}, {0, 1}, {24, -120}, {260, 260}});
    ui_kit::AddImage(picture, ui_kit::Art(lesson.picture));
    ui_kit::Label(scene, stem + "Text", card, {{1, 1}, {1, 1}, {-20, -110}, {690, 300}},
                  lesson.text, {40, kLabel, Alignment::UpperLeft, false});
    ui_kit::Label(scene, stem + "Step", card, {{0, 0}, {0, 0}, {40, 36}, {200, 90}},
                  std::to_string(number) + " / " + std::to_string(kCards),
                  {44, kLabel, Alignment::MiddleLeft});

    // Each card's button leads on; its name follows the step of the tutorial it calls.
    const std::string operation = "TutorailPanel" + std::to_string(number + 1);
    // The caption depends on the number of lessons: with three, cards 1 and 2 say NEXT and card 3
    // says GOT IT.
    Button& next =
        CaptionButton(scene, operation + "Button", card, {{1, 0}, {1, 0}, {-30, 30}, {300, 120}},
                      number == static_cast<int>(kLessons.size()) ? "GOT IT" : "NEXT", 56);
    // The number is captured by value, so each button keeps its own and exactly one of the
    // branches fits. A fourth lesson would need its own branch here, or its button would do
    // nothing.
    next.AddListener([ref = Ref<TutorialManager>(tutorial), number] {
        if (!ref) return;
        if (number == 1) ref->TutorailPanel2();
        if (number == 2) ref->TutorailPanel3();
        if (number == 3) ref->TutorailPanel4();
    });
    card.SetActive(false);
    return card;
}

// The last card, just above the menu card: it shows by itself for a few seconds, points at PLAY
// and never stands in its way.
GameObject& BuildReadyCard(Scene& scene, GameObject& page) {
    // Placed from the bottom of the page, unlike the lesson cards, which hang from the top. It
    // covers the heights 830 to 1060, so a taller menu card below would run into it.
    GameObject& card =
        ui_kit::Node(scene, "TutorialPanel4", page, {{0.5f, 0}, {0.5f, 0}, {0, 830}, {900, 230}});
    ui_kit::AddImage(card, ui_kit::Art("panel"));
    ui_kit::Label(scene, "TutorialPanel4Title", card, {{0.5f, 1}, {0.5f, 1}, {0, -20}, {860, 90}},
                  "YOU ARE READY!", {64, kGold});
    ui_kit::Label(scene, "TutorialPanel4Text", card, {{0.5f, 0}, {0.5f, 0}, {0, 30}, {860, 80}},
                  "Tap PLAY below for your first battle.", {40, kLabel});
    // Hangs from the card's lower edge with its top 10 units inside the card; being 72 high, it
    // reaches 62 units below. As a child of the card it appears and disappears with it.
    GameObject& arrow =
        ui_kit::Node(scene, "TutorialPanel4Arrow", card, {{0.5f, 0}, {0.5f, 1}, {0, 10}, {54, 72}});
    ui_kit::AddImage(arrow, ui_kit::Art("tutorial_arrow"));
    card.SetActive(false);
    return card;
}

}  // namespace

// Without the battle page nothing is made, not even the manager, and FindNamed has logged the
// reason. The manager comes before the cards because every lesson button keeps a Ref to it. Card
// numbers run one ahead of the kLessons index.
void BuildTutorial(Scene& scene) {
    GameObject* page = FindNamed(scene, "BattlePageArea");
    if (!page) return;
    auto& tutorial = scene.CreateObject("TutorialManager").AddComponent<TutorialManager>();
    tutorial.tutorialPanel1 = BuildLessonCard(scene, *page, kLessons[0], 1, tutorial);
    tutorial.tutorialPanel2 = BuildLessonCard(scene, *page, kLessons[1], 2, tutorial);
    tutorial.tutorialPanel3 = BuildLessonCard(scene, *page, kLessons[2], 3, tutorial);
    tutorial.tutorialPanel4 = BuildReadyCard(scene, *page);
}
