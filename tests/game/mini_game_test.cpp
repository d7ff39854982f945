/*
 * Plays whole rounds of two small games by placing the rock or token by hand and running frames,
 * then checks what a round pays. The score goes through MiniGameReward into the DataManager wallet
 * and its store, and onto the RoundOverPanel card, so the tests compare card and wallet as single
 * strings. Fixture tests that expect a payment call BuildWalletAndCard first. The remaining tests
 * check the payout sums and the loading of round settings, where bad values are replaced and
 * logged.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "GameTestSupport.h"
#include "Scripts/Data/ArcadeContent.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/MiniGame/BoatGameManager.h"
#include "Scripts/MiniGame/MiniGameReward.h"
#include "Scripts/MiniGame/RoundOverPanel.h"
#include "Scripts/MiniGame/RunnerGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Pointer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr float kDt = 1.0f / 60;
const MiniGameReward kReward{2, 1, 5};  // 2 gold and 1 XP a point, 1 energy every 5

RectTransform& Rect(Scene& scene, const char* name) {
    return scene.CreateObject(name).AddComponent<RectTransform>();
}

// A wallet holding 10 of each and the round-over card, as the small games' scenes build them, with
// PLAY asking 11 energy.
struct MiniGameTest : GameTest {
    DataManager* wallet = nullptr;
    RoundOverPanel* card = nullptr;

    void BuildWalletAndCard() {
        // The balances go into the store before the DataManager is created, because it starts from
        // them.
        store.SetInt("Gold", 10);
        store.SetInt("Energy", 10);
        store.SetInt("XP", 10);
        wallet = &scene.CreateObject("DataManager").AddComponent<DataManager>();
        GameObject& panel = scene.CreateObject("RoundOverPanel");
        card = &panel.AddComponent<RoundOverPanel>();
        card->panel = panel;
        card->scoreText = MakeLabel("RoundScoreText");
        card->goldText = MakeLabel("RoundGoldText");
        card->energyText = MakeLabel("RoundEnergyText");
        card->xpText = MakeLabel("RoundXpText");
        card->walletText = MakeLabel("RoundWalletText");
        // One more than the energy held, so a single energy earned decides whether the card says
        // 10 OF 11 or ENOUGH TO PLAY.
        card->playEnergyPrice = 11;
        panel.SetActive(false);
    }
    // The wallet as "gold energy xp", in memory and as saved.
    std::string Wallet() const {
        return std::to_string(wallet->gold) + " " + std::to_string(wallet->energy) + " " +
               std::to_string(wallet->xp) + " / " + std::to_string(store.GetInt("Gold")) + " " +
               std::to_string(store.GetInt("Energy")) + " " + std::to_string(store.GetInt("XP"));
    }
    std::string Card() const {
        if (!card->panel->activeSelf()) return "closed";
        return card->scoreText->text() + " " + card->goldText->text() + " " +
               card->energyText->text() + " " + card->xpText->text() + " / " +
               card->walletText->text();
    }
};

TEST(MiniGameReward, PaysByThePointAndEnergyForEveryFewPoints) {
    struct Case {
        MiniGameReward reward;
        int points, gold, energy, xp;
    };
    // The reward lists gold, XP and points per energy, but the expected values run gold, energy,
    // XP. With 2, 1 and 5, 14 points give 28 gold, 14 / 5 = 2 whole energy and 14 XP. Zero points
    // per energy means no energy, not a division by zero. In the last row 10 * 2,000,000,000
    // exceeds an int, while the energy, divided by 1, still fits.
    const Case cases[] = {{kReward, 0, 0, 0, 0},
                          {kReward, 4, 8, 0, 4},
                          {kReward, 5, 10, 1, 5},
                          {kReward, 14, 28, 2, 14},
                          {kReward, -3, 0, 0, 0},              // no debt from a bad score
                          {{1, 0, 0}, 12, 12, 0, 0},           // no energy in this game
                          {{10, 10, 1}, 2'000'000'000, 2'147'483'647, 2'000'000'000,
                           2'147'483'647}};                    // saturates, never wraps
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const MiniGameReward::Payout paid = c.reward.For(c.points);
        EXPECT_EQ(paid.gold, c.gold);
        EXPECT_EQ(paid.energy, c.energy);
        EXPECT_EQ(paid.xp, c.xp);
    }
}

TEST_F(MiniGameTest, TheRunnersRoundEndsAtAHitOrAtItsLastRockAndPaysItsScore) {
    BuildWalletAndCard();
    auto& game = scene.CreateObject("Runner").AddComponent<RunnerGameManager>();
    game.runner = Rect(scene, "Hero");
    game.rock = Rect(scene, "Rock");
    game.roundOver = *card;
    game.reward = kReward;
    game.rocksPerRound = 3;
    game.runner->anchoredPosition = {260, game.groundY};
    // The first frame goes by before the rock is placed, so the game's start cannot undo the
    // placement.
    runtime.Step(kDt);

    game.rock->anchoredPosition.x = 460;  // a third of a second away
    game.Jump();
    Run(1, kDt);
    EXPECT_EQ(game.score, 1);
    EXPECT_EQ(game.best, 1);
    EXPECT_FLOAT_EQ(game.runner->anchoredPosition.y, game.groundY);  // landed again
    EXPECT_EQ(Card(), "closed");

    game.rock->anchoredPosition.x = 460;
    Run(0.3f, kDt);  // no jump: the rock reaches the hero and ends the round
    EXPECT_TRUE(game.roundEnded());
    // The rock that hits is not scored, so the one point pays 2 gold, 1 XP and 1 / 5 = 0 energy: a
    // wallet of 10 10 10 becomes 12 10 11.
    EXPECT_EQ(game.score, 1);
    EXPECT_EQ(Card(), "1 ROCK CLEARED +2 +0 +1 / ENERGY 10 OF 11 TO PLAY");
    EXPECT_EQ(Wallet(), "12 10 11 / 12 10 11");
    const float stopped = game.rock->anchoredPosition.x;
    game.Jump();
    Run(0.5f, kDt);  // the round is over: nothing moves, nothing more is paid
    EXPECT_FLOAT_EQ(game.rock->anchoredPosition.x, stopped);
    EXPECT_FLOAT_EQ(game.runner->anchoredPosition.y, game.groundY);
    EXPECT_EQ(Wallet(), "12 10 11 / 12 10 11");

    game.PlayAgain();
    EXPECT_FALSE(game.roundEnded());
    EXPECT_EQ(Card(), "closed");
    EXPECT_EQ(game.score, 0);
    EXPECT_GT(game.rock->anchoredPosition.x, 1000);  // the next rock comes from the right
    // The third cleared rock reaches rocksPerRound and ends the round without a hit. Its three
    // points add to what the first round left: 12 + 6 = 18 gold and 11 + 3 = 14 XP.
    for (int rock = 0; rock < 3; ++rock) {
        game.rock->anchoredPosition.x = 460;
        game.Jump();
        Run(1, kDt);
    }
    EXPECT_TRUE(game.roundEnded());  // the last rock of the round
    EXPECT_EQ(game.best, 3);
    EXPECT_EQ(Card(), "3 ROCKS CLEARED +6 +0 +3 / ENERGY 10 OF 11 TO PLAY");
    EXPECT_EQ(Wallet(), "18 10 14 / 18 10 14");
}

TEST_F(MiniGameTest, TheBoatFollowsTheFingerAndPaysARoundForWhatItCaught) {
    BuildWalletAndCard();
    auto& game = scene.CreateObject("Boat").AddComponent<BoatGameManager>();
    game.boat = Rect(scene, "Hull");
    game.token = Rect(scene, "Token");
    game.roundOver = *card;
    game.reward = kReward;
    game.tokensPerRound = 6;
    runtime.Step(kDt);

    Pointer::Set(true, {2000, 900});  // past the right edge: the boat stops at its margin
    runtime.Step(kDt);
    EXPECT_FLOAT_EQ(game.boat->anchoredPosition.x, 960);
    // The pointer stays down here through the drops below, holding the boat at 300, from which
    // their offsets are measured.
    Pointer::Set(true, {300, 900});
    runtime.Step(kDt);
    EXPECT_FLOAT_EQ(game.boat->anchoredPosition.x, 300);

    struct Case {
        float tokenX;
        int caught, missed;
    };
    // A token 120 to the right is caught and one 140 to the left is missed, which brackets the
    // boat's reach. The counts are running totals, and a miss uses up a drop too: 5 + 1 reaches
    // tokensPerRound.
    const Case drops[] = {{300 + 120, 1, 0}, {300 - 140, 1, 1}, {300, 2, 1},
                          {300, 3, 1},       {300, 4, 1},       {300, 5, 1}};
    for (const Case& c : drops) {
        EXPECT_EQ(Card(), "closed");
        // Placed just above the boat's line, so the next frame carries the token across it and the
        // drop is decided at once.
        game.token->anchoredPosition = {c.tokenX, game.boatY + 1};
        runtime.Step(kDt);
        EXPECT_EQ(game.caught, c.caught) << c.tokenX;
        EXPECT_EQ(game.missed, c.missed) << c.tokenX;
    }
    // The sixth drop ends the round: no token falls until the next one.
    EXPECT_TRUE(game.roundEnded());
    EXPECT_FALSE(game.token->gameObject().activeSelf());
    // Five caught give 10 gold, 5 / 5 = 1 energy and 5 XP, and the miss costs nothing; 11 energy
    // just meets the price of 11.
    EXPECT_EQ(Card(), "5 OF 6 TOKENS CAUGHT +10 +1 +5 / ENERGY 11: ENOUGH TO PLAY");
    EXPECT_EQ(Wallet(), "20 11 15 / 20 11 15");

    game.PlayAgain();
    EXPECT_EQ(game.caught + game.missed, 0);
    EXPECT_TRUE(game.token->gameObject().activeSelf());
    EXPECT_GT(game.token->anchoredPosition.y, 1000);  // dropping from the top again
    EXPECT_EQ(Card(), "closed");
}

TEST_F(MiniGameTest, ARoundWithoutAWalletPaysNothingAndSaysSo) {
    LogCapture log;
    // With a wallet, ten points would pay 20 gold, 2 energy and 10 XP; the payout returned must
    // tell what was paid, not what was earned.
    const MiniGameReward::Payout paid = kReward.Pay(10);
    EXPECT_EQ(paid.gold + paid.energy + paid.xp, 0);
    EXPECT_TRUE(log.Contains("There is no wallet to pay the round into"));
}

TEST(ArcadeContent, TheShippedRoundsPayALittleAndABadRewardPaysNothing) {
    {
        // This capture lives in its own block because a line logged for the shipped settings is a
        // failure, while the file written below is meant to cause warnings.
        LogCapture log;
        const ArcadeSettings arcade =
            ArcadeSettings::Load(std::string(DEEPCAST_SOURCE_CONTENT_DIR) + "/arcade.json");
        for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
        for (const auto& [reward, points] :
             {std::pair{arcade.runnerReward, arcade.rocksPerRound},
              std::pair{arcade.boatReward, arcade.tokensPerRound}}) {
            // Scored with the round's full count of rocks or tokens, so the bounds hold for a
            // perfect round.
            const MiniGameReward::Payout best = reward.For(points);
            EXPECT_GT(best.gold, 0);
            EXPECT_GT(best.energy, 0);  // a way back to PLAY for a player with nothing
            EXPECT_LE(best.gold, 50);   // far below a first arena's win
        }
    }
    const std::string path = ::testing::TempDir() + "/arcade.json";
    {
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(file);
        // One value in each half is out of range, to show two outcomes: a bad round length alone
        // goes back to its default, while a bad reward value voids that game's whole reward and
        // keeps its round length.
        std::fputs(R"({"runner": {"rocksPerRound": 0, "goldPerPoint": 1, "xpPerPoint": 1,
                                  "pointsPerEnergy": 5},
                       "boat": {"tokensPerRound": 12, "goldPerPoint": 500, "xpPerPoint": 1,
                                "pointsPerEnergy": 5}})",
                   file);
        // Closed before Load so that the buffered text has reached the file.
        std::fclose(file);
    }
    LogCapture log;
    const ArcadeSettings arcade = ArcadeSettings::Load(path);
    EXPECT_EQ(arcade.rocksPerRound, 15);  // the default stays
    EXPECT_EQ(arcade.runnerReward.goldPerPoint, 1);
    EXPECT_EQ(arcade.tokensPerRound, 12);
    EXPECT_EQ(arcade.boatReward.goldPerPoint, 0);
    // At 5 points per energy, 12 points would give 2; zero shows that the valid fields went along
    // with the bad gold value.
    EXPECT_EQ(arcade.boatReward.For(12).energy, 0);
    EXPECT_TRUE(log.Contains(path +
                             ": runner.rocksPerRound: expected an integer from 1 to 100, got 0; "
                             "using 15"));
    EXPECT_TRUE(log.Contains(path +
                             ": boat.goldPerPoint: expected an integer from 0 to 10, got 500; its "
                             "rounds pay nothing"));
}

}  // namespace
