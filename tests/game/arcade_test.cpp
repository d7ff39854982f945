#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "Scripts/Manager/Menu/MenuUIManager.h"
#include "Scripts/Manager/Menu/OldMenuManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Selectable.h"
#include "scenes/Scenes.h"

using namespace engine;
using game_test::FindObject;
using game_test::GameTest;

namespace {

constexpr float kDt = 0.05f;

// The arcade of the GAME scene as the program builds it.
struct ArcadeTest : GameTest {
    ArcadeTest() {
        Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
        RegisterScenes(runtime);
    }
    void Open(const std::string& scene = "GAME") {
        ASSERT_TRUE(runtime.OpenScene(scene));
        runtime.Step(kDt);
    }
    GameObject& Object(const std::string& name) {
        GameObject* object = FindObject(runtime.scene(), name);
        EXPECT_TRUE(object) << name;
        return *object;
    }
    void Press(const std::string& button) { Object(button).GetComponent<Button>()->Press(); }
    // Which of the five menu tutorial panels are active, as "1...." for panel 1 alone.
    std::string Shown() {
        std::string shown;
        for (int i = 1; i <= 5; ++i)
            shown +=
                Object("MenuTutorialPanel" + std::to_string(i)).activeSelf() ? char('0' + i) : '.';
        return shown;
    }
    int Page() { return Object("MenuUIManager").GetComponent<MenuUIManager>()->currentPageIndex; }
};

TEST_F(ArcadeTest, TheFirstOpeningWalksThroughFivePanelsAndTheKeyIsSavedAfterTheLast) {
    Open();
    EXPECT_EQ(Shown(), ".....");  // nothing before the arcade is opened
    Press("OpenArcadeButton");
    Run(0.3f, kDt);
    EXPECT_EQ(Shown(), "1....");
    EXPECT_EQ(Page(), 2);

    Press("TutorialPanel1OffButton");
    Run(0.3f, kDt);
    EXPECT_EQ(Shown(), ".2...");
    EXPECT_EQ(Page(), 3);
    Press("TutorialPanel2OffButton");
    Run(0.3f, kDt);
    EXPECT_EQ(Shown(), "..3..");
    Press("TutorialPanel3OffButton");
    Run(0.3f, kDt);
    EXPECT_EQ(Shown(), "...4.");
    Press("TutorialPanel4OffButton");
    Run(0.3f, kDt);
    EXPECT_EQ(Shown(), "....5");
    EXPECT_EQ(Page(), 2);

    Run(2.5f, kDt);
    EXPECT_FALSE(store.HasKey("MenuTutorial"));  // a player who leaves now sees it again
    Run(0.5f, kDt);
    EXPECT_EQ(store.GetInt("MenuTutorial", 0), 1);
    Run(0.3f, kDt);
    EXPECT_EQ(Shown(), ".....");
}

// A double tap on a card's NEXT moves the walk on by one card, not two and not back.
TEST_F(ArcadeTest, ADoubleTapOnNextMovesOnByOneCard) {
    Open();
    Press("OpenArcadeButton");
    Run(0.3f, kDt);
    for (int card = 1; card <= 4; ++card) {
        SCOPED_TRACE(card);
        const std::string button = "TutorialPanel" + std::to_string(card) + "OffButton";
        Press(button);
        Run(0.1f, kDt);  // 150 ms apart at the most, a normal double tap
        Press(button);
        Run(0.3f, kDt);
        std::string expected = ".....";
        expected[static_cast<std::size_t>(card)] = char('1' + card);
        EXPECT_EQ(Shown(), expected);
    }
    Run(3, kDt);
    EXPECT_EQ(store.GetInt("MenuTutorial", 0), 1);
}

// Leaving the last card by closing the arcade or by doing what it says ends the walk-through:
// it is saved as done and never shows again.
TEST_F(ArcadeTest, LeavingTheLastCardEndsTheWalkThrough) {
    for (const char* leave : {"CloseArcadeButton", "RunGameStartButton"}) {
        SCOPED_TRACE(leave);
        store.DeleteAll();
        Open();
        Press("OpenArcadeButton");
        Run(0.3f, kDt);
        for (int card = 1; card <= 4; ++card) {
            Press("TutorialPanel" + std::to_string(card) + "OffButton");
            Run(0.3f, kDt);
        }
        ASSERT_EQ(Shown(), "....5");
        Press(leave);
        Run(0.5f, kDt);
        EXPECT_EQ(store.GetInt("MenuTutorial", 0), 1);
        if (runtime.activeSceneName() != "GAME") continue;
        EXPECT_FALSE(Object("ArcadePanel").activeSelf());
        Press("OpenArcadeButton");
        Run(0.5f, kDt);
        EXPECT_EQ(Shown(), ".....");
    }
}

TEST_F(ArcadeTest, WithTheKeyPresentNoPanelOpens) {
    store.SetInt("MenuTutorial", 0);  // only its presence counts
    Open();
    Press("OpenArcadeButton");
    Run(1, kDt);
    EXPECT_TRUE(Object("ArcadePanel").activeSelf());
    EXPECT_EQ(Shown(), ".....");
}

TEST_F(ArcadeTest, EachGameLoadsBehindTheLoadingPanelAndItsBackButtonReturns) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c :
         {Case{"RunGameStartButton", "RunnerGame"}, Case{"BoatGameStartButton", "BoatGame"}}) {
        SCOPED_TRACE(c.scene);
        store.SetInt("MenuTutorial", 1);
        Open();
        Press("OpenArcadeButton");
        Run(0.3f, kDt);
        Press(c.button);
        EXPECT_TRUE(Object("SceneLoadingPanel").activeInHierarchy());
        const Slider* bar = Object("LoadingSlider").GetComponent<Slider>();
        while (runtime.activeSceneName() == "GAME") {
            EXPECT_LE(bar->value(), 0.1f);
            runtime.Step(kDt);
        }
        EXPECT_EQ(runtime.activeSceneName(), c.scene);

        Run(0.5f, kDt);
        Press("BackButton");
        runtime.StepFrames(Runtime::kBackgroundLoadFrames + 1, kDt);
        EXPECT_EQ(runtime.activeSceneName(), "GAME");
    }
}

TEST_F(GameTest, TheArcadeOpensAnySceneByName) {
    runtime.Register("Here", [](Scene&) {});
    runtime.Register("There", [](Scene&) {});
    runtime.OpenScene("Here");
    auto& arcade = runtime.scene().CreateObject("Arcade").AddComponent<OldMenuManager>();
    runtime.Step(kDt);
    arcade.GameSceneOpen("There");
    runtime.StepFrames(Runtime::kBackgroundLoadFrames, kDt);
    EXPECT_EQ(runtime.activeSceneName(), "There");
}

}  // namespace
