#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Extensions/SceneLoading.h"
#include "Scripts/SceneReloaderOnce.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Selectable.h"
#include "scenes/Scenes.h"

using namespace engine;
using game_test::FindObject;
using game_test::GameTest;

namespace {

constexpr float kDt = 1.0f / 60;

TEST_F(GameTest, TheLoadingSceneFillsItsBarFromEmptyAndSwitchesToGame) {
    Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
    RegisterScenes(runtime);
    ASSERT_EQ(runtime.sceneNames().front(), "Loading");  // build index 0
    ASSERT_TRUE(runtime.OpenScene("Loading"));
    const Slider* bar = FindObject(runtime.scene(), "LoadingSlider")->GetComponent<Slider>();

    // How full the bar looks in each frame until the switch.
    std::vector<float> shown;
    int frames = 0;
    while (runtime.activeSceneName() == "Loading" && frames < 100) {
        runtime.Step(kDt);
        ++frames;
        if (runtime.activeSceneName() == "Loading") {
            EXPECT_LE(bar->value(), 0.1f);
            shown.push_back(bar->normalizedValue());
        }
    }
    EXPECT_EQ(runtime.activeSceneName(), "GAME");
    EXPECT_EQ(frames, Runtime::kBackgroundLoadFrames);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(frames - 1));
    EXPECT_FLOAT_EQ(shown.front(), 0);  // the first update, in the frame of the request
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
    // The bar shows the progress the load had reached at the end of the frame before, so the
    // last frame drawn before the switch shows eight tenths.
    EXPECT_NEAR(shown.back(), 0.8f, 1e-5f);
}

// A scene with a component to own routines, and a bar whose range is the loading bars'.
struct LoadingRoutineTest : GameTest {
    std::vector<std::string> built;
    Component* owner = nullptr;
    Ref<Slider> bar;
    Ref<GameObject> panel;

    LoadingRoutineTest() {
        runtime.Register("Menu", [this](Scene& s) {
            built.push_back("Menu");
            owner = &s.CreateObject("Owner").AddComponent<Slider>();
            bar = *static_cast<Slider*>(owner);
            bar->maxValue = 0.1f;
            GameObject& p = s.CreateObject("Panel");
            p.SetActive(false);
            panel = p;
        });
        runtime.Register("Next", [this](Scene&) { built.push_back("Next"); });
        runtime.OpenScene("Menu");
    }
};

TEST_F(LoadingRoutineTest, ThePanelShowsWithTheRequestAndTheBarTakesATenthOfTheProgress) {
    owner->StartRoutine(LoadWithProgress("Next", bar, panel));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(bar->value(), 0);
    // Each frame's update shows the progress made by the end of the frame before.
    runtime.StepFrames(3, kDt);
    EXPECT_NEAR(bar->value(), 0.02f, 1e-6f);
    runtime.StepFrames(Runtime::kBackgroundLoadFrames - 3, kDt);
    EXPECT_EQ(built, (std::vector<std::string>{"Menu", "Next"}));
}

TEST_F(LoadingRoutineTest, AnUnknownSceneIsReportedAndNothingChanges) {
    LogCapture log;
    owner->StartRoutine(LoadWithProgress("Nowhere", bar, panel));
    runtime.StepFrames(Runtime::kBackgroundLoadFrames + 1, kDt);
    EXPECT_TRUE(log.Contains("Scene Nowhere is not registered"));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(built, std::vector<std::string>{"Menu"});
}

TEST_F(LoadingRoutineTest, TheReloaderReloadsTheActiveSceneOncePerRun) {
    SceneReloaderOnce::alreadyReloaded = false;
    struct Case {
        int frames;
        int reloadingFrame;  // the frame at whose end the scene is built again
    };
    // No wait at 0 or less: the reload is asked for at once and made at the end of the frame.
    for (const Case& c : {Case{3, 3}, Case{0, 1}, Case{-2, 1}}) {
        SCOPED_TRACE(c.frames);
        SceneReloaderOnce::alreadyReloaded = false;
        built.clear();
        auto& reloader = runtime.scene().CreateObject("Reloader").AddComponent<SceneReloaderOnce>();
        reloader.StartRoutine(reloader.ReloadAfterFrames(c.frames));
        runtime.StepFrames(c.reloadingFrame - 1, kDt);
        EXPECT_TRUE(built.empty());
        runtime.Step(kDt);
        EXPECT_EQ(built, std::vector<std::string>{"Menu"});
    }
    // The run's reload is made: a further request, in the reloaded scene, changes nothing.
    LogCapture log;
    built.clear();
    auto& again = runtime.scene().CreateObject("Reloader").AddComponent<SceneReloaderOnce>();
    again.StartRoutine(again.ReloadAfterFrames(1));
    runtime.StepFrames(3, kDt);
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(
        log.Contains("The scene has been reloaded once in this run; it is not reloaded again"));
    SceneReloaderOnce::alreadyReloaded = false;
}

}  // namespace
