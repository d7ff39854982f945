/*
 * Plays the GAME scene up to the end of a battle and checks what the win and lose panels show, pay
 * and save. StartBattle opens the scene on a chosen arena and sets the kill count, WinOrLose
 * brings down one of the towers, and Run lets the panels animate. Gold and the arena index are
 * checked right after the result, since payment does not wait for the count-up. The last test ends
 * battles without touching a tower, by leaving the player nothing to throw, buy or wait for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Managers/UIManager.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "Scripts/Wave/WaveManager.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Selectable.h"
#include "scenes/Scenes.h"

using namespace engine;
using game_test::FindObject;
using game_test::GameTest;

namespace {

// The times passed to Run are whole multiples of this step, so 0.35 s is 7 frames.
constexpr float kDt = 0.05f;
// The shipped rewards and gold per kill, content/battle.json.
const std::vector<int> kRewards{100,  140,  195,  275,  385,  540, 755,
                                1055, 1475, 2065, 2895, 4050, 5670};
constexpr int kKillBonusGold = 2;

// The GAME scene as the program builds it, in a battle that is about to end.
struct ResultPanelsTest : GameTest {
    int newArenas = 0;
    // Declared after the counter it writes to, so it is destroyed first and never outlives it.
    Subscription newArena = UIManager::onNewArena.Subscribe([this] { ++newArenas; });

    // Scenes have to be registered before StartBattle can open GAME by name.
    ResultPanelsTest() {
        Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
        RegisterScenes(runtime);
    }
    // Asks the runtime every time, because opening GAME or pressing a continue button changes the
    // active scene.
    Scene& current() { return runtime.scene(); }
    template <typename T>
    T& Find(const std::string& name) {
        // The named object has to exist in the active scene and carry a T, since the result is a
        // reference.
        GameObject* object = FindObject(current(), name);
        EXPECT_TRUE(object && object->GetComponent<T>()) << name;
        return *object->GetComponent<T>();
    }
    std::string TextOf(const std::string& name) { return Find<Text>(name).text(); }
    // A missing object counts as inactive and does not fail here. An object under an inactive
    // parent is inactive too.
    bool Active(const std::string& name) {
        GameObject* object = FindObject(current(), name);
        return object && object->activeInHierarchy();
    }
    // Opens the game on arena `waveIndex` and plays until `kills` enemies have died.
    void StartBattle(int waveIndex, int kills) {
        // The arena is saved before the scene opens, so that the battle starts from it.
        store.SetInt("WaveIndex", waveIndex);
        ASSERT_TRUE(runtime.OpenScene("GAME"));
        runtime.Step(kDt);
        Find<Button>("PlayButton").Press();
        runtime.Step(kDt);
        // Written last, after Play and a frame, so that starting the battle cannot overwrite it.
        // No enemies are actually killed.
        GameManager::enemyCount = kills;
    }
    int Gold() { return DataManager::instance->gold; }
    // Goes through the towers' own damage path, so the whole chain from the fatal hit to the panel
    // is tested. The damage is meant to exceed any tower's health.
    void WinOrLose(bool win) {
        if (win)
            Find<EnemyTowerController>("EnemyTower").TakeDamage(1'000'000);
        else
            Find<TowerController>("Tower").TakeDamage(1'000'000);
    }
};

TEST_F(ResultPanelsTest, PanelsCountUpWhatTheyPaidAtOnce) {
    struct Case {
        bool win;
        int waveIndex, kills;
        std::string arena;
        int bonus, reward;
    };
    const std::vector<Case> cases{
        // The arena played, counted from 1 as the menu counts it.
        {false, 0, 7, "1", 7 * kKillBonusGold, 0},
        {false, 5, 1, "6", 1 * kKillBonusGold, 0},
        {true, 2, 10, "3", 10 * kKillBonusGold, kRewards[2]},
        {true, 0, 0, "1", 0, kRewards[0]},
        // Past the last arena the last one is replayed, and pays its reward.
        {true, 13, 3, "13", 3 * kKillBonusGold, kRewards.back()},
    };
    // The cases share one fixture and one save, so gold carries over from case to case. That is
    // why each case measures from goldBefore and sets newArenas back to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.waveIndex) + (c.win ? " win" : " loss"));
        StartBattle(c.waveIndex, c.kills);
        const int goldBefore = Gold();
        newArenas = 0;
        WinOrLose(c.win);
        const std::string stem = c.win ? "Win" : "Lose";
        EXPECT_TRUE(Active("Game" + stem + "Panel"));
        EXPECT_FALSE(Active("GamePanel"));
        // Checked before another frame runs, so the payment cannot depend on the animation. The
        // win on index 2 with 10 kills pays 20 + 195 = 215; a loss pays the kill bonus alone.
        EXPECT_EQ(Gold(), goldBefore + c.bonus + c.reward);
        EXPECT_EQ(store.GetInt("Gold"), Gold());
        EXPECT_EQ(newArenas, c.win ? 1 : 0);
        // A win moves the saved index on even past the last arena, from 13 to 14, while a loss
        // leaves it as it was.
        EXPECT_EQ(store.GetInt("WaveIndex"), c.waveIndex + (c.win ? 1 : 0));
        EXPECT_EQ(TextOf(stem + "ArenaText"), c.arena);

        // The dim backdrop covers the screen from the first frame; only the card grows.
        runtime.Step(kDt);
        EXPECT_EQ(FindObject(current(), "Game" + stem + "Panel")->transform().localScale().x, 1);
        EXPECT_LT(FindObject(current(), "Game" + stem + "Card")->transform().localScale().x, 1);

        // The rows count one after the other, each reading 0 until its turn.
        const auto shown = [&](const std::string& label) {
            const std::string text = TextOf(stem + label);
            // Takes the number after the last space, so "Number of enemies killed: 7" gives 7. A
            // text without a space gives npos, and npos + 1 wraps to 0, so the whole text is read.
            return std::stoi(text.substr(text.find_last_of(' ') + 1));
        };
        const auto midway = [](int value, int end) {
            // No whole number lies strictly between 0 and an end of 0 or 1, so for those either
            // end is accepted. Larger ends must be caught in the middle of counting.
            return end < 2 ? value == 0 || value == end : value > 0 && value < end;
        };
        Run(0.35f, kDt);  // 0.4 s: the kills count
        EXPECT_TRUE(midway(shown("EnemyCountText"), c.kills)) << shown("EnemyCountText");
        EXPECT_EQ(shown("BonusGoldText"), 0);
        EXPECT_EQ(shown("GoldText"), 0);
        Run(1, kDt);  // 1.4 s: the bonus counts
        EXPECT_EQ(shown("EnemyCountText"), c.kills);
        EXPECT_TRUE(midway(shown("BonusGoldText"), c.bonus)) << shown("BonusGoldText");
        EXPECT_EQ(shown("GoldText"), 0);
        Run(0.8f, kDt);  // 2.2 s: the arena's reward counts
        EXPECT_EQ(shown("BonusGoldText"), c.bonus);
        EXPECT_TRUE(midway(shown("GoldText"), c.reward)) << shown("GoldText");
        Run(1, kDt);
        // At 3.2 s all three rows have finished and must show exact totals, this time with the
        // full wording of the kills line.
        EXPECT_EQ(TextOf(stem + "EnemyCountText"),
                  "Number of enemies killed: " + std::to_string(c.kills));
        EXPECT_EQ(TextOf(stem + "BonusGoldText"), std::to_string(c.bonus));
        EXPECT_EQ(TextOf(stem + "GoldText"), std::to_string(c.reward));
        // The count-up is display only: the wallet still holds what was paid at the first moment.
        EXPECT_EQ(Gold(), goldBefore + c.bonus + c.reward);
    }
}

TEST_F(ResultPanelsTest, OnlyTheFirstResultOfABattlePays) {
    StartBattle(1, 4);
    const int goldBefore = Gold();
    WinOrLose(true);
    // A stray hit on either tower after the win.
    WinOrLose(false);
    WinOrLose(true);
    // Leaves time for anything delayed by the later hits to appear. The battle pays 140 + 8 once,
    // and the index goes from 1 to 2, not 3.
    Run(2.5f, kDt);
    EXPECT_TRUE(Active("GameWinPanel"));
    EXPECT_FALSE(Active("GameLosePanel"));
    EXPECT_EQ(Gold(), goldBefore + kRewards[1] + 4 * kKillBonusGold);
    EXPECT_EQ(newArenas, 1);
    EXPECT_EQ(store.GetInt("WaveIndex"), 2);
}

TEST_F(ResultPanelsTest, ContinueReloadsIntoTheMenuKeepingOnlyWhatWasSaved) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        StartBattle(3, 6);
        const int freshTokens = Find<HookManager>("HookManager").token;
        // Moves the tokens away from their starting value without saving them, so the check after
        // the reload can tell a fresh manager from a kept one.
        Find<HookManager>("HookManager").token = 500;
        WinOrLose(win);
        // Read after the result, so the payment is part of what must survive the reload.
        const int gold = Gold();
        const int waveIndex = store.GetInt("WaveIndex");
        Run(2.5f, kDt);
        Find<Button>(win ? "GameWinButton" : "GameLoseButton").Press();
        // The lose button goes back to the menu first; the win button leaves its panel up.
        EXPECT_EQ(Active("MenuPanel"), !win);
        EXPECT_EQ(Active("GameWinPanel"), win);
        // The game starts again from its first scene, the loading screen, which loads GAME.
        runtime.Step(kDt);
        EXPECT_EQ(runtime.activeSceneName(), "Loading");
        runtime.StepFrames(Runtime::kBackgroundLoadFrames + 1, kDt);
        // Stops the test here on failure, because the checks below look up objects of the GAME
        // scene.
        ASSERT_EQ(runtime.activeSceneName(), "GAME");
        EXPECT_TRUE(Active("MenuPanel"));
        EXPECT_TRUE(Active("PlayButton"));
        EXPECT_FALSE(Active("GameWinPanel"));
        EXPECT_FALSE(Active("GameLosePanel"));
        EXPECT_EQ(Gold(), gold);
        EXPECT_EQ(store.GetInt("WaveIndex"), waveIndex);
        // The count is static and does not go away with the old scene, so it has to be reset on
        // the way.
        EXPECT_EQ(GameManager::enemyCount, 0);
        EXPECT_EQ(Find<HookManager>("HookManager").token, freshTokens);
        // "ARENA 5 / 13" is exactly 12 characters, which cuts off any text after it. That holds
        // for one-digit arenas: 5 after the win, 4 after the loss.
        EXPECT_EQ(TextOf("MenuArenaText").substr(0, 12),
                  "ARENA " + std::to_string(waveIndex + 1) + " / 13");
    }
}

}  // namespace

TEST_F(ResultPanelsTest, ABattleNothingCanEndAnyMoreIsLostOnce) {
    // Names the one thing that still keeps the battle open. Every case starts from the same
    // stranded state and adds back at most one of these.
    enum class Left {
        Nothing,
        HeroAlive,
        EnemyAlive,
        TokensEnough,
        GoldEnough,
        HookOut,
        ChoiceOpen,
        WavesComing
    };
    struct Case {
        const char* name;
        Left left;
        bool lost;
    };
    const std::vector<Case> cases{
        {"stranded", Left::Nothing, true},
        {"a hero alive", Left::HeroAlive, false},
        {"an enemy alive", Left::EnemyAlive, false},
        {"tokens for the next throw", Left::TokensEnough, false},
        {"gold for the token purchase", Left::GoldEnough, false},
        {"the hook out", Left::HookOut, false},
        {"a power-up choice open", Left::ChoiceOpen, false},
        {"waves still coming", Left::WavesComing, false},
    };
    constexpr int kKills = 3;
    constexpr int kWaveIndex = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartBattle(kWaveIndex, kKills);
        // Fetched again for each case, since StartBattle has just opened the scene anew.
        WaveManager& waves = *WaveManager::instance;
        GameManager& director = Find<GameManager>("GameManager");
        HookManager& stats = *HookManager::instance;
        // The last segment done, three throws made, their price out of reach in tokens and gold.
        if (c.left != Left::WavesComing) {
            // An index equal to the number of segments is one past the last, so no segment is left
            // to start.
            waves.currentSegmentIndex = static_cast<int>(waves.currentWave.segments.size());
            waves.isTimerOn = false;
        }
        // Set before the price is read, because the price goes with the number of throws. Tokens
        // and gold then sit exactly one below what they must reach, so the cases that add them
        // back test the boundary itself.
        Hook::throwCount = 3;
        stats.token = Hook::NextThrowPrice() - 1;
        DataManager::instance->gold = kBuyTokenGold - 1;
        switch (c.left) {
            case Left::HeroAlive:
                current().Spawn(director.allHeroes.front(), {}, Quat::Identity(),
                                director.heroParent.get());
                break;
            case Left::EnemyAlive:
                // Uses an enemy from this arena's own first segment and puts it under the wave
                // manager's enemy parent.
                current().Spawn(
                    waves.currentWave.segments.front().segmentEnemys.front().enemy.front(), {},
                    Quat::Identity(), waves.enemyParent.get());
                break;
            case Left::TokensEnough:
                stats.token = Hook::NextThrowPrice();
                break;
            case Left::GoldEnough:
                DataManager::instance->gold = kBuyTokenGold;
                break;
            case Left::HookOut:
                // The throw needs its price to start. Afterwards the tokens must again be too few
                // for another, or they and not the flying hook would be keeping the battle open.
                stats.token = Hook::NextThrowPrice();
                Find<Hook>("Hook").StartThrow();
                ASSERT_LT(stats.token, Hook::NextThrowPrice());
                break;
            case Left::ChoiceOpen:
                Find<UpgradeSelectManager>("UpgradeSelectManager").PowerUpPanelOpen();
                break;
            default:
                break;
        }
        // Read after the switch, because the gold case changes the wallet there.
        const int goldBefore = Gold();
        int losses = 0;
        // The subscription and the log sink belong to one pass of the loop, as do the counters
        // they refer to, so each case counts from 0.
        Subscription lose = TowerController::onGameLose.Subscribe([&] { ++losses; });
        int warnings = 0;
        Log::SinkHandle sink = Log::AddSink([&](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning &&
                line == "The lane is empty and nothing can be thrown; the battle is lost")
                ++warnings;
        });
        // A full second is 20 frames, enough for a loss declared again on each frame to push the
        // counters past 1.
        Run(1, kDt);
        EXPECT_EQ(Active("GameLosePanel"), c.lost);
        EXPECT_EQ(losses, c.lost ? 1 : 0);
        EXPECT_EQ(warnings, c.lost ? 1 : 0);
        EXPECT_EQ(BattleState::Of(current()).result(),
                  c.lost ? BattleResult::Lost : BattleResult::None);
        // A loss pays the kills and keeps the arena.
        EXPECT_EQ(Gold(), goldBefore + (c.lost ? kKills * kKillBonusGold : 0));
        EXPECT_EQ(store.GetInt("WaveIndex"), kWaveIndex);
    }
}
