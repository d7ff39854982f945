#include <gtest/gtest.h>

#include <array>
#include <string>

#include "GameTestSupport.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Managers/TutorialManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Selectable.h"
#include "scenes/Scenes.h"

using namespace engine;
using game_test::FindObject;
using game_test::GameTest;

namespace {

constexpr float kDt = 0.05f;

// The first-run tutorial in the GAME scene as the program builds it.
struct TutorialTest : GameTest {
    TutorialTest() {
        Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
        RegisterScenes(runtime);
    }
    void Open() {
        ASSERT_TRUE(runtime.OpenScene("GAME"));
        runtime.Step(kDt);
    }
    GameObject& Panel(int number) {
        GameObject* panel = FindObject(runtime.scene(), "TutorialPanel" + std::to_string(number));
        EXPECT_TRUE(panel);
        return *panel;
    }
    // Which of the four panels are active, as "1..." for panel 1 alone.
    std::string Shown() {
        std::string shown;
        for (int i = 1; i <= 4; ++i) shown += Panel(i).activeSelf() ? char('0' + i) : '.';
        return shown;
    }
    float Scale(int number) { return Panel(number).transform().localScale().x; }
    void Press(const std::string& button) {
        GameObject* object = FindObject(runtime.scene(), button);
        ASSERT_TRUE(object);
        object->GetComponent<Button>()->Press();
    }
};

TEST_F(TutorialTest, FirstRunLeadsThroughThePanelsAndSavesTheKeyAtTheThirdPress) {
    Open();
    EXPECT_EQ(Shown(), "1...");
    EXPECT_LT(Scale(1), 0.5f);  // growing in
    Run(0.5f, kDt);
    EXPECT_FLOAT_EQ(Scale(1), 1);
    EXPECT_FALSE(TutorialManager::instance->GetTutorialState());

    Press("TutorailPanel2Button");
    Run(0.25f, kDt);
    EXPECT_EQ(Shown(), "12..");  // the next grows while the last shrinks
    Run(0.3f, kDt);
    EXPECT_EQ(Shown(), ".2..");
    Press("TutorailPanel3Button");
    Run(0.6f, kDt);
    EXPECT_EQ(Shown(), "..3.");
    EXPECT_FALSE(store.HasKey("Tutorial"));

    Press("TutorailPanel4Button");
    EXPECT_EQ(store.GetInt("Tutorial", 0), 1);
    EXPECT_TRUE(TutorialManager::instance->GetTutorialState());
    Run(0.6f, kDt);
    EXPECT_EQ(Shown(), "...4");
    // The last panel shrinks away five seconds after it began to grow.
    Run(4.8f, kDt);
    EXPECT_EQ(Shown(), "...4");
    Run(0.8f, kDt);
    EXPECT_EQ(Shown(), "....");
}

TEST_F(TutorialTest, OnceFinishedPlayChecksTheEnergy) {
    Open();
    for (const char* button :
         {"TutorailPanel2Button", "TutorailPanel3Button", "TutorailPanel4Button"})
        Press(button);
    DataManager::instance->energy = -1;
    Press("PlayButton");
    EXPECT_TRUE(FindObject(runtime.scene(), "MenuPanel")->activeSelf());
    EXPECT_EQ(Notice(), "NOT ENOUGH ENERGY");
}

TEST_F(TutorialTest, LaterRunsShowNoPanel) {
    store.SetInt("Tutorial", 7);  // only its presence counts
    Open();
    EXPECT_EQ(Shown(), "....");
    EXPECT_TRUE(TutorialManager::instance->GetTutorialState());
    Run(1, kDt);
    EXPECT_EQ(Shown(), "....");
}

TEST_F(GameTest, ASecondTutorialRemovesItselfAndShowsNothing) {
    std::array<Ref<GameObject>, 2> firstPanels;
    Ref<GameObject> secondObject;
    for (int copy = 0; copy < 2; ++copy) {
        GameObject& panel = scene.CreateObject("Panel" + std::to_string(copy));
        panel.SetActive(false);
        GameObject& object = scene.CreateObject("Tutorial" + std::to_string(copy));
        object.AddComponent<TutorialManager>().tutorialPanel1 = panel;
        firstPanels[static_cast<std::size_t>(copy)] = panel;
        secondObject = object;
    }
    runtime.Step(kDt);
    EXPECT_TRUE(firstPanels[0]->activeSelf());
    EXPECT_FALSE(secondObject);
    EXPECT_FALSE(firstPanels[1]->activeSelf());
    EXPECT_EQ(TutorialManager::instance->tutorialPanel1.get(), firstPanels[0].get());
}

// PLAY in the middle of the lessons starts the battle and counts the tutorial as done: the open
// card closes, the card that points at PLAY never shows, and the next run shows no lesson.
TEST_F(TutorialTest, PlayingBeforeTheLastLessonSavesTheTutorialAsDone) {
    Open();
    Run(0.6f, kDt);
    Press("TutorailPanel2Button");
    Run(0.6f, kDt);
    Press("PlayButton");
    EXPECT_EQ(store.GetInt("Tutorial", 0), 1);
    EXPECT_TRUE(TutorialManager::instance->GetTutorialState());
    Run(6, kDt);
    EXPECT_EQ(Shown(), "....");
    EXPECT_TRUE(FindObject(runtime.scene(), "GamePanel")->activeInHierarchy());
}

}  // namespace
