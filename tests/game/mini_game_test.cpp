#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "Scripts/MiniGame/BoatGameManager.h"
#include "Scripts/MiniGame/RunnerGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/Pointer.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr float kDt = 1.0f / 60;

RectTransform& Rect(Scene& scene, const char* name) {
    return scene.CreateObject(name).AddComponent<RectTransform>();
}

TEST_F(GameTest, TheRunnerScoresARockItJumpsAndStartsOverWhenOneHitsIt) {
    auto& game = scene.CreateObject("Runner").AddComponent<RunnerGameManager>();
    game.runner = Rect(scene, "Hero");
    game.rock = Rect(scene, "Rock");
    game.runner->anchoredPosition = {260, game.groundY};
    runtime.Step(kDt);

    game.rock->anchoredPosition.x = 460;  // a third of a second away
    game.Jump();
    Run(1, kDt);
    EXPECT_EQ(game.score, 1);
    EXPECT_EQ(game.best, 1);
    EXPECT_FLOAT_EQ(game.runner->anchoredPosition.y, game.groundY);  // landed again

    game.rock->anchoredPosition.x = 460;
    Run(0.3f, kDt);  // no jump: the rock reaches the hero and the next one comes from the right
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.best, 1);
    EXPECT_GT(game.rock->anchoredPosition.x, 1000);
}

TEST_F(GameTest, TheBoatFollowsTheFingerAndCountsWhatItCatchesAndMisses) {
    auto& game = scene.CreateObject("Boat").AddComponent<BoatGameManager>();
    game.boat = Rect(scene, "Hull");
    game.token = Rect(scene, "Token");
    runtime.Step(kDt);

    Pointer::Set(true, {2000, 900});  // past the right edge: the boat stops at its margin
    runtime.Step(kDt);
    EXPECT_FLOAT_EQ(game.boat->anchoredPosition.x, 960);
    Pointer::Set(true, {300, 900});
    runtime.Step(kDt);
    EXPECT_FLOAT_EQ(game.boat->anchoredPosition.x, 300);

    struct Case {
        float tokenX;
        int caught, missed;
    };
    for (const Case& c : {Case{300 + 120, 1, 0}, Case{300 - 140, 1, 1}}) {
        game.token->anchoredPosition = {c.tokenX, game.boatY + 1};
        runtime.Step(kDt);
        EXPECT_EQ(game.caught, c.caught) << c.tokenX;
        EXPECT_EQ(game.missed, c.missed) << c.tokenX;
        EXPECT_GT(game.token->anchoredPosition.y, 1000);  // the next one drops from the top
    }
}

}  // namespace
