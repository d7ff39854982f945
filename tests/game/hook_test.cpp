#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Hook/CatchCredit.h"
#include "Scripts/Hook/HeroSpawner.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Hook/HookedHero.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "scenes/GameScene.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr float kDt = 0.05f;

// A camera at rest, a HookManager on a fresh store (20 tokens after its first frame, 30 m, strength
// 3) and the hook at (0, -10) with its attach point, after the first frame.
struct HookTest : GameTest {
    Camera* camera = nullptr;
    HookManager* stats = nullptr;
    Hook* hook = nullptr;
    Text& tokenLabel = MakeLabel("TokenText");
    Text& priceLabel = MakeLabel("ThrowPriceText");
    int starts = 0;
    int endings = 0;
    Subscription startWatch = Hook::onThrowStarting.Subscribe([this] { ++starts; });
    Subscription endWatch = Hook::onThrowEnding.Subscribe([this] { ++endings; });

    HookTest() {
        {
            Scene::Batch batch(scene);
            MakePopUp();
            GameObject& cameraObject = scene.CreateObject("Main Camera");
            cameraObject.setTag("MainCamera");
            cameraObject.transform().setPosition({0, 0, -10});
            camera = &cameraObject.AddComponent<Camera>();
            camera->orthographicSize = 16;

            stats = &scene.CreateObject("HookManager").AddComponent<HookManager>();
            stats->tokenText = tokenLabel;

            GameObject& hookObject = scene.CreateObject("Hook");
            hookObject.transform().setPosition({0, -10, 0});
            auto& collider = hookObject.AddComponent<CircleCollider>();
            collider.isTrigger = true;
            collider.radius = 0.7f;
            GameObject& attach = scene.CreateObject("HookedTransform", &hookObject.transform());
            attach.transform().setLocalPosition({0, -0.9f, 0});
            hook = &hookObject.AddComponent<Hook>();
            hook->hookedTransform = attach.transform();
            hook->hookManager = *stats;
            hook->throwPriceText = priceLabel;
        }
        runtime.Step(kDt);
    }

    HookedHero::HeroType Kind(int price) const {
        return {"Angel", price, 1, -34, -24, 1.0f, nullptr};
    }

    // A token that stays where it is put (it is not swimming).
    HookedHero& MakeToken(Vec3 position, int price = 10) {
        HookedHero* token;
        {
            Scene::Batch batch(scene);
            GameObject& object = scene.CreateObject("HookedHero");
            object.setTag("HookedHero");
            object.transform().setPosition(position);
            object.AddComponent<SpriteRenderer>();
            object.AddComponent<CircleCollider>();
            token = &object.AddComponent<HookedHero>();
        }
        token->SetType(Kind(price));
        return *token;
    }

    float cameraY() const { return camera->transform().position().y; }

    // Steps until the throw under way has been released; returns the frames it took.
    int RunToRelease() {
        const int before = endings;
        int frames = 0;
        while (endings == before && frames < 2000) {
            runtime.Step(kDt);
            ++frames;
        }
        EXPECT_EQ(endings, before + 1) << "the throw was never released";
        return frames;
    }
};

TEST_F(HookTest, ThrowPricesRiseByTenAndTheLabelShowsTheNextOne) {
    EXPECT_EQ(priceLabel.text(), "0");
    stats->token = 60;
    int expectedTokens = 60;
    for (int price : {0, 10, 20, 30}) {
        SCOPED_TRACE("price " + std::to_string(price));
        hook->StartThrow();
        expectedTokens -= price;
        EXPECT_EQ(stats->token, expectedTokens);
        EXPECT_EQ(priceLabel.text(), std::to_string(price + 10));
        RunToRelease();
    }
    EXPECT_EQ(stats->token, 0);  // the last throw took exactly what was left
    EXPECT_EQ(starts, 4);

    hook->StartThrow();  // 40 with none left
    EXPECT_EQ(Notice(), "NOT ENOUGH TOKENS");
    EXPECT_EQ(Hook::throwCount, 4);
    EXPECT_EQ(priceLabel.text(), "40");
    EXPECT_EQ(starts, 4);
    runtime.Step(kDt);
    EXPECT_EQ(cameraY(), 0);
}

TEST_F(HookTest, TheThrowPriceStepIsTheHookManagersOwn) {
    stats->tokensPerThrow = 25;
    stats->token = 100;
    hook->StartThrow();  // the first throw stays free
    EXPECT_EQ(priceLabel.text(), "25");
    RunToRelease();
    hook->StartThrow();
    EXPECT_EQ(stats->token, 75);
    EXPECT_EQ(priceLabel.text(), "50");
}

TEST_F(HookTest, DiveRiseAndReturnTimingsForA30MetreHook) {
    hook->StartThrow();
    EXPECT_EQ(hook->length, -50);
    EXPECT_EQ(hook->strength, 3);
    EXPECT_FALSE(hook->coll->enabled());  // nothing is caught on the way down

    runtime.StepFrames(49, kDt);
    EXPECT_GT(cameraY(), -50);
    EXPECT_FALSE(hook->coll->enabled());
    runtime.Step(kDt);  // 2.5 s: the dive ends and the rise begins
    EXPECT_NEAR(cameraY(), -50, 1e-4);
    EXPECT_EQ(hook->transform().parent(), &camera->transform());
    EXPECT_TRUE(hook->coll->enabled());

    // The rise heads for 0 over 30 s with the default out-quad easing: -40.5 after 3 s ...
    runtime.StepFrames(60, kDt);
    EXPECT_NEAR(cameraY(), -50 + 50 * (1 - 0.9f * 0.9f), 1e-3);
    // ... and is cut off in the frame in which it passes -25.
    float beforeStop = cameraY();
    while (hook->canMove) {
        beforeStop = cameraY();
        runtime.Step(kDt);
    }
    EXPECT_LT(beforeStop, -25);
    EXPECT_GE(cameraY(), -25);
    EXPECT_LT(cameraY(), -24.5f);

    // The return takes 2 s and lets the hook go near the top.
    EXPECT_EQ(RunToRelease(), 40);
    EXPECT_EQ(cameraY(), 0);
    EXPECT_EQ(hook->transform().parent(), nullptr);
    EXPECT_EQ(hook->transform().position(), (Vec3{0, -10, 0}));
    EXPECT_TRUE(hook->coll->enabled());
}

TEST_F(HookTest, ThrowThatCatchesNothingStillReleases) {
    LogCapture log;
    hook->StartThrow();
    RunToRelease();
    EXPECT_TRUE(hook->hookedHero.empty());
    EXPECT_TRUE(log.Contains("0"));
    EXPECT_EQ(stats->token, 20);  // the first throw is free
    EXPECT_EQ(tokenLabel.text(), "20");
}

TEST_F(HookTest, CapacityReachedMidRiseStartsTheReturnAndIgnoresFurtherContacts) {
    Ref<HookedHero> caught[] = {MakeToken({0, -40, 0}), MakeToken({0, -35, 0}),
                                MakeToken({0, -30, 0})};
    // Passed on the way back, while the hook still rides with the camera.
    Ref<HookedHero> missed = MakeToken({0, -20, 0});

    hook->StartThrow();
    while (hook->canMove) runtime.Step(kDt);
    EXPECT_EQ(hook->heroCount, 3);
    EXPECT_LT(cameraY(), -25);  // full before the top band
    for (const auto& token : caught) {
        EXPECT_EQ(token->transform().parent(), &hook->transform());
        EXPECT_FALSE(token->coll->enabled());
    }
    EXPECT_EQ(caught[2]->transform().position(), hook->hookedTransform->position());

    RunToRelease();
    EXPECT_EQ(hook->hookedHero.size(), 3u);
    EXPECT_EQ(missed->transform().parent(), nullptr);
    EXPECT_TRUE(missed->coll->enabled());
    EXPECT_EQ(missed->transform().position(), (Vec3{0, -20, 0}));
    EXPECT_EQ(stats->token, 20 + 30);
}

TEST_F(HookTest, ReleaseCreditsTheCatchAndPutsTheTokensBackIntoTheField) {
    Ref<HookedHero> first = MakeToken({0, -40, 0}, 15);
    Ref<HookedHero> second = MakeToken({0, -35, 0}, 15);
    bool checkedAtEnding = false;
    Subscription check = Hook::onThrowEnding.Subscribe([&] {
        // The catch is still listed, already credited and already back in the field.
        ASSERT_EQ(hook->hookedHero.size(), 2u);
        EXPECT_EQ(hook->hookedHero[0], first);
        EXPECT_EQ(hook->hookedHero[1], second);
        EXPECT_EQ(stats->token, 20 + 30);
        EXPECT_EQ(tokenLabel.text(), "50");
        for (const auto& token : {first, second}) {
            const Vec3 at = token->transform().position();
            EXPECT_EQ(token->transform().parent(), nullptr);
            EXPECT_FLOAT_EQ(at.x, -9);  // the left edge of the 18 m wide view
            EXPECT_GE(at.y, -34);
            EXPECT_LE(at.y, -24);
            EXPECT_TRUE(token->coll->enabled());
            EXPECT_TRUE(token->tweener.IsActive());
        }
        checkedAtEnding = true;
    });
    LogCapture log;
    hook->StartThrow();
    RunToRelease();
    EXPECT_TRUE(checkedAtEnding);
    EXPECT_TRUE(log.Contains("30"));

    // After the start delay (at most 6 s) each swims toward the right edge.
    Run(7);
    for (const auto& token : {first, second}) EXPECT_GT(token->transform().position().x, -9);
}

TEST_F(HookTest, FollowsThePointerSidewaysOnlyWhileItMayMove) {
    Pointer::Set(true, {810, 700});  // 270 px right of the middle: 4.5 m
    runtime.Step(kDt);
    EXPECT_FLOAT_EQ(hook->transform().position().x, 4.5f);
    EXPECT_FLOAT_EQ(hook->transform().position().y, -10);
    Pointer::Set(false, {810, 700});

    hook->StartThrow();
    RunToRelease();
    EXPECT_EQ(hook->transform().position().x, 0);
    Pointer::Set(true, {270, 700});
    runtime.Step(kDt);
    EXPECT_EQ(hook->transform().position().x, 0);  // after a release the hook stays put
}

TEST_F(HookTest, WinAndLossResetTheThrowPriceAndTheTokens) {
    struct Case {
        const char* name;
        Signal<>& signal;
    };
    for (const Case& c : {Case{"loss", TowerController::onGameLose},
                          Case{"win", EnemyTowerController::onGameWin}}) {
        SCOPED_TRACE(c.name);
        Hook::throwCount = 4;
        stats->token = 77;
        c.signal.Raise();
        EXPECT_EQ(Hook::throwCount, 0);
        EXPECT_EQ(stats->token, 20);
        EXPECT_EQ(tokenLabel.text(), "20");
    }
    // Destroyed listeners are gone from both signals.
    Destroy(hook->gameObject());
    Destroy(stats->gameObject());
    runtime.Step(kDt);
    EXPECT_EQ(TowerController::onGameLose.ListenerCount(), 0u);
    EXPECT_EQ(EnemyTowerController::onGameWin.ListenerCount(), 0u);
}

// Mend: a second start during a throw would drop the catch in hand.
TEST_F(HookTest, StartThrowDuringAThrowIsIgnored) {
    Ref<HookedHero> token = MakeToken({0, -40, 0});
    hook->StartThrow();
    Run(6);
    ASSERT_EQ(hook->heroCount, 1);
    stats->token = 100;
    hook->StartThrow();
    EXPECT_EQ(stats->token, 100);
    EXPECT_EQ(Hook::throwCount, 1);
    EXPECT_EQ(starts, 1);
    RunToRelease();
    EXPECT_EQ(token->transform().parent(), nullptr);
    EXPECT_EQ(stats->token, 110);
}

// Mend: the return's own tween is still finishing while onThrowEnding is raised.
TEST_F(HookTest, EndOfThrowListenerCanStartTheNextThrow) {
    stats->token = 10;
    bool restarted = false;
    Subscription again = Hook::onThrowEnding.Subscribe([&] {
        if (restarted) return;
        restarted = true;
        hook->StartThrow();
    });
    hook->StartThrow();
    RunToRelease();
    EXPECT_EQ(Hook::throwCount, 2);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(stats->token, 0);
    runtime.Step(kDt);
    EXPECT_LT(cameraY(), 0);  // diving again
    RunToRelease();
}

TEST_F(HookTest, AtThrowStartTheColliderIsOffTheCatchEmptiedAndTheDiveUnderWay) {
    MakeToken({0, -40, 0});
    hook->StartThrow();
    RunToRelease();
    ASSERT_EQ(hook->hookedHero.size(), 1u);  // the last throw's catch is still listed

    bool checked = false;
    Subscription check = Hook::onThrowStarting.Subscribe([&] {
        EXPECT_FALSE(hook->coll->enabled());
        EXPECT_TRUE(hook->hookedHero.empty());
        EXPECT_TRUE(hook->cameraTween.IsActive());
        checked = true;
    });
    hook->StartThrow();
    EXPECT_TRUE(checked);
    runtime.Step(kDt);
    EXPECT_LT(cameraY(), 0);
}

TEST_F(HookTest, ContactWithAnObjectNotTaggedAsATokenIsIgnored) {
    Ref<HookedHero> stranger = MakeToken({0, -40, 0});
    stranger->gameObject().setTag("Untagged");
    hook->StartThrow();
    RunToRelease();
    EXPECT_EQ(hook->heroCount, 0);
    EXPECT_TRUE(hook->hookedHero.empty());
    EXPECT_EQ(stranger->transform().parent(), nullptr);
    EXPECT_EQ(stranger->transform().position(), (Vec3{0, -40, 0}));
    EXPECT_TRUE(stranger->coll->enabled());
}

TEST_F(HookTest, SecondStopDuringTheReturnStartsAFullReturnAndReleasesOnce) {
    hook->StartThrow();
    while (hook->canMove) runtime.Step(kDt);
    runtime.StepFrames(20, kDt);  // halfway through the return
    ASSERT_EQ(endings, 0);
    ASSERT_LT(cameraY(), 0);
    hook->StopThrow();
    EXPECT_EQ(RunToRelease(), 40);  // 2 s from where the camera was
    EXPECT_EQ(cameraY(), 0);
    Run(3);
    EXPECT_EQ(endings, 1);
}

// Mend: the collider stays on between throws, but a contact at rest catches nothing. Here the
// stray token would have filled the hook: a second release, credit and end-of-throw signal.
TEST_F(HookTest, TokenAtTheRestingHookOfAFullThrowIsNotCaught) {
    MakeToken({0, -40, 0});
    MakeToken({0, -35, 0});
    hook->StartThrow();
    RunToRelease();
    ASSERT_EQ(hook->heroCount, 2);  // one short of the capacity of 3
    ASSERT_EQ(stats->token, 40);

    Ref<HookedHero> stray = MakeToken({0, -10, 0});
    hook->StopThrow();  // nor does a stop at rest release anything
    Run(3);
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(stats->token, 40);
    EXPECT_EQ(hook->heroCount, 2);
    EXPECT_EQ(hook->hookedHero.size(), 2u);
    EXPECT_EQ(stray->transform().parent(), nullptr);
    EXPECT_TRUE(stray->coll->enabled());
}

// Mend: a token caught at rest by a hook with room left stayed on it for good once the next
// throw emptied the catch list.
TEST_F(HookTest, TokenAtTheRestingHookWithRoomLeftStaysInTheField) {
    hook->StartThrow();
    RunToRelease();
    Ref<HookedHero> stray = MakeToken({0, -10, 0});
    Run(1);
    EXPECT_EQ(hook->heroCount, 0);
    EXPECT_EQ(stray->transform().parent(), nullptr);

    hook->StartThrow();
    RunToRelease();
    EXPECT_EQ(stray->transform().parent(), nullptr);
    EXPECT_TRUE(stray->coll->enabled());
}

TEST_F(HookTest, CreditRisesFromTheHookAndTheTokenLabelBumps) {
    Canvas* canvas;
    Text* credit;
    {
        Scene::Batch batch(scene);
        canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
        GameObject& label = scene.CreateObject("CreditText", &canvas->transform());
        auto& rect = label.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        credit = &label.AddComponent<Text>();
        label.SetActive(false);
        auto& catchCredit = scene.CreateObject("CatchCredit").AddComponent<CatchCredit>();
        catchCredit.hook = *hook;
        catchCredit.creditText = *credit;
        catchCredit.tokenLabel = tokenLabel.transform();
    }
    RectTransform& rect = *credit->gameObject().GetComponent<RectTransform>();
    // A throw that brings nothing up credits nothing to show.
    hook->StartThrow();
    RunToRelease();
    EXPECT_FALSE(credit->gameObject().activeSelf());

    MakeToken({0, -40, 0}, 15);
    MakeToken({0, -35, 0}, 15);
    hook->StartThrow();
    RunToRelease();
    EXPECT_TRUE(credit->gameObject().activeSelf());
    EXPECT_EQ(credit->text(), "+30");
    // The resting hook at y = -10 stands 360 px above the bottom of the 1920 px screen.
    EXPECT_NEAR(rect.anchoredPosition.x, 540, 0.5f);
    const float startY = rect.anchoredPosition.y;
    EXPECT_GT(startY, 360);
    runtime.Step(kDt);
    EXPECT_GT(rect.anchoredPosition.y, startY);
    EXPECT_GT(tokenLabel.transform().localScale().x, 1);
    Run(1.5f);
    EXPECT_FALSE(credit->gameObject().activeSelf());
    EXPECT_EQ(tokenLabel.transform().localScale(), (Vec3{1, 1, 1}));
}

// The sentence a newcomer reads after the headless throw.
TEST_F(HookTest, LastThrowIsDescribedInPlainWords) {
    HookedHero& first = MakeToken({0, -40, 0}, 15);
    HookedHero& second = MakeToken({0, -35, 0}, 20);
    hook->StartThrow();
    RunToRelease();
    EXPECT_EQ(DescribeLastThrow(scene), "caught 2 heroes, +35 tokens");

    // Out of the field, so the next throw brings up only the one put in its way.
    Destroy(first.gameObject());
    Destroy(second.gameObject());
    MakeToken({0, -40, 0}, 15);
    hook->StartThrow();
    RunToRelease();
    EXPECT_EQ(DescribeLastThrow(scene), "caught 1 hero, +15 tokens");
}

TEST_F(HookTest, CaughtTokenStandsUprightAfterItsShake) {
    // A tilted attach point: the shake itself ends on the tilt, not on upright.
    hook->hookedTransform->setLocalRotation(Quat::Euler(0, 0, 30));
    Ref<HookedHero> token = MakeToken({0, -40, 0});
    hook->StartThrow();
    while (hook->heroCount == 0) runtime.Step(kDt);
    Run(4.9f);
    EXPECT_FALSE(token->transform().rotation().ApproxEquals(Quat::Identity()));
    Run(0.2f);
    EXPECT_TRUE(token->transform().rotation().ApproxEquals(Quat::Identity()));
}

// Each token swims -9 -> 9 -> -9 ... one 3 s leg at a time after its own start delay, and turns
// its picture at every leg end.
TEST_F(HookTest, TokensSwimAcrossTheViewAndTurnAtEachEnd) {
    constexpr float dt = 0.01f;
    struct Track {
        Ref<HookedHero> token;
        int startFrame = -1;
        std::vector<int> turnFrames;
        std::vector<float> turnX;
    };
    std::vector<Track> tracks;
    for (int i = 0; i < 8; ++i) {
        HookedHero& token = MakeToken({0, 0, 0});
        token.ResetHero();
        tracks.emplace_back().token = token;
    }
    for (int frame = 1; frame <= 1300; ++frame) {
        runtime.Step(dt);
        for (Track& track : tracks) {
            const Transform& t = track.token->transform();
            if (track.startFrame < 0 && t.position().x != -9) track.startFrame = frame;
            const float expectedSign = track.turnFrames.size() % 2 == 0 ? 1 : -1;
            if (t.localScale().x != expectedSign) {
                track.turnFrames.push_back(frame);
                track.turnX.push_back(t.position().x);
            }
        }
    }
    for (const Track& track : tracks) {
        ASSERT_GE(track.startFrame, 1);
        EXPECT_LE(track.startFrame * dt, 6 + 2 * dt);
        ASSERT_GE(track.turnFrames.size(), 2u);
        EXPECT_NEAR((track.turnFrames[0] - track.startFrame) * dt, 3, 2 * dt);
        EXPECT_NEAR((track.turnFrames[1] - track.turnFrames[0]) * dt, 3, 2 * dt);
        EXPECT_NEAR(track.turnX[0], 9, 0.15f);
        EXPECT_NEAR(track.turnX[1], -9, 0.15f);
    }
}

TEST_F(HookTest, ReleasedTokenKeepsItsMirrorState) {
    Ref<HookedHero> token = MakeToken({0, -40, 0});
    token->transform().setLocalScale({-1, 1, 1});  // swimming leftwards when caught
    hook->StartThrow();
    RunToRelease();
    ASSERT_EQ(hook->hookedHero.size(), 1u);
    EXPECT_FLOAT_EQ(token->transform().localScale().x, -1);
}

// Mend: a press before the camera is usable does nothing instead of diving with no camera.
TEST_F(GameTest, StartThrowBeforeTheCameraIsReadyDoesNothing) {
    Hook* hook;
    HookManager* stats;
    {
        Scene::Batch batch(scene);
        stats = &scene.CreateObject("HookManager").AddComponent<HookManager>();
        hook = &scene.CreateObject("Hook").AddComponent<Hook>();
        hook->hookManager = *stats;
    }
    runtime.Step(kDt);
    LogCapture log;
    hook->StartThrow();
    EXPECT_EQ(Hook::throwCount, 0);
    EXPECT_TRUE(log.Contains("The hook cannot be thrown yet: the main camera is not ready"));
}

TEST_F(GameTest, SpawnerFillsTheFieldWithEveryKindsCount) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.AddComponent<Camera>().orthographicSize = 16;
    {
        Scene::Batch batch(scene);
        auto& spawner = scene.CreateObject("HeroSpawner").AddComponent<HeroSpawner>();
        spawner.heroPrefab = [](GameObject& root) {
            root.setTag("HookedHero");
            root.AddComponent<SpriteRenderer>();
            root.AddComponent<CircleCollider>();
            root.AddComponent<HookedHero>();
        };
        spawner.heroTypes = {{"Angel", 10, 2.5f, -34, -24, 1.0f, nullptr},
                             {"Range Angel", 20, 0, -44, -32, 0.8f, nullptr},
                             {"Ice Golem", 70, 1, -75, -55, 1.1f, nullptr}};
    }
    std::vector<GameObject*> tokens = scene.FindAllWithTag("HookedHero");
    ASSERT_EQ(tokens.size(), 4u);  // 2.5 gives three, 0 none
    for (GameObject* object : tokens) {
        auto* token = object->GetComponent<HookedHero>();
        const HookedHero::HeroType& kind = token->Type();
        EXPECT_EQ(token->coll->radius, kind.collierRadius);
        EXPECT_FLOAT_EQ(object->transform().position().x, -9);
        EXPECT_GE(object->transform().position().y, kind.minLenght);
        EXPECT_LE(object->transform().position().y, kind.maxLenght);
    }
    EXPECT_EQ(tokens.back()->GetComponent<HookedHero>()->GetHeroName(), "Ice Golem");
}

}  // namespace
