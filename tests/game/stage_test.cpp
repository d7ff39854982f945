/*
 * Tests the screen manager together with the parts it steers: panels, ground sets, wave spawner,
 * wallet, music and notices. The fixture wires a small stand-alone copy of those objects, and the
 * tests then drive it by calling the manager's methods or raising game events, and read the result
 * from which objects are on, what the labels say and what is stored. Progress and energy reach the
 * manager through the shared store and the wallet instance, so a test that cares about the menu's
 * first text must write the store before opening the scene.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/UIManager.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Wave/WaveManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr float kDt = 0.05f;
// One more than the last arena's index: the valid indices run from 0 to 12, and a saved WaveIndex
// of 13 means that every arena is won.
constexpr int kArenas = 13;

// A screen manager with its screens, a director with five ground sets, a spawner with thirteen
// waves (one empty segment each, the enemy tower sturdier arena by arena), a wallet and a notice,
// as the GAME scene wires them.
struct StageTest : GameTest {
    LogCapture log;
    // The scene owns what these pointers name; they are null until Build has run.
    UIManager* ui = nullptr;
    WaveManager* spawner = nullptr;
    std::array<GameObject*, 5> grounds{};
    AudioSource* mainTheme = nullptr;
    AudioSource* battleTheme = nullptr;

    void Build() {
        // Lives until Build returns, so it spans both the creation of the objects and the wiring
        // of their fields further down.
        Scene::Batch batch(scene);
        MakePopUp();
        scene.CreateObject("DataManager").AddComponent<DataManager>();
        auto& director = scene.CreateObject("GameManager").AddComponent<GameManager>();
        for (std::size_t i = 0; i < grounds.size(); ++i) {
            grounds[i] = &scene.CreateObject("Ground" + std::to_string(i));
            // With the ground sets off at first, one found on later was switched on by the code
            // under test.
            grounds[i]->SetActive(false);
            director.arenaTileset.emplace_back(*grounds[i]);
        }
        spawner = &scene.CreateObject("WaveManager").AddComponent<WaveManager>();
        for (int i = 0; i < kArenas; ++i) {
            auto tower = std::make_shared<TowerSO>();
            // Runs from 100 in Arena0 to 1300 in Arena12.
            tower->maxHealth = 100 * (i + 1);
            spawner->waves.push_back({"Arena" + std::to_string(i), tower, {{1, {}}}});
        }
        GameObject& music = scene.CreateObject("Music");
        mainTheme = &music.AddComponent<AudioSource>();
        battleTheme = &music.AddComponent<AudioSource>();
        mainTheme->clip = AudioClip::Tone(440, 1);
        mainTheme->loop = true;
        // Only the main theme starts by itself. Both loop, so a theme that has stopped playing was
        // stopped and did not just run out.
        mainTheme->playOnStart = true;
        battleTheme->clip = AudioClip::Tone(220, 1);
        battleTheme->loop = true;

        ui = &scene.CreateObject("UIManager").AddComponent<UIManager>();
        ui->gameManager = director;
        ui->menuPanel = scene.CreateObject("MenuPanel");
        ui->gamePanel = scene.CreateObject("GamePanel");
        ui->gameWinPanel = scene.CreateObject("GameWinPanel");
        ui->gameLosePanel = scene.CreateObject("GameLosePanel");
        ui->menuBar = scene.CreateObject("MenuBar");
        ui->throwStartingButton = scene.CreateObject("StartThrowButton");
        ui->upgradeHookPanel = scene.CreateObject("HookUpgradePanel");
        ui->mainTheme = *mainTheme;
        ui->battleTheme = *battleTheme;
        ui->menuArenaText = MakeLabel("MenuArenaText");
        ui->menuHintText = MakeLabel("MenuHintText");
        ui->playHint = "play";
        ui->everyArenaWonHint = "all won";
    }

    // Steps one frame after building, so the menu has been through an update before a test reads
    // it.
    void Open() {
        Build();
        runtime.StepFrames(1, kDt);
    }

    // The screens that are on, as one word each: M(enu), G(ame), W(in), L(ose), B(ar).
    std::string Screens() const {
        // Letters are added in the order of the table below, not in the order of switching, so
        // expected strings must keep it: "WB", not "BW".
        std::string on;
        const std::pair<char, const Ref<GameObject>*> screens[] = {{'M', &ui->menuPanel},
                                                                   {'G', &ui->gamePanel},
                                                                   {'W', &ui->gameWinPanel},
                                                                   {'L', &ui->gameLosePanel},
                                                                   {'B', &ui->menuBar}};
        for (const auto& [letter, object] : screens)
            if ((*object)->activeSelf()) on += letter;
        return on;
    }
    // Gives -1 when no ground set is on. If two are on, it records a failure and returns the later
    // one.
    int ActiveGround() const {
        int active = -1;
        for (std::size_t i = 0; i < grounds.size(); ++i)
            if (grounds[i]->activeSelf()) {
                EXPECT_EQ(active, -1) << "two ground sets are on";
                active = static_cast<int>(i);
            }
        return active;
    }
};

TEST_F(StageTest, EachStageSwitchesItsScreensAndLeavesTheBarWhereTheTableSaysNothing) {
    Open();
    EXPECT_EQ(Screens(), "MB");  // the scene starts in the menu
    // Each case first forces the five screens to one state, so a screen the stage does not touch
    // keeps that state. GameWin gives "WB" from all on and "W" from all off, which shows that it
    // leaves the bar alone, while Game gives "G" from all on and so does hide it. The value 7
    // names no stage and changes nothing.
    struct Case {
        UIGameStage stage;
        bool allOnBefore;
        const char* expected;
    };
    const Case cases[] = {
        {UIGameStage::Menu, false, "MB"},
        {UIGameStage::Game, true, "G"},
        {UIGameStage::GameWin, true, "WB"},
        {UIGameStage::GameWin, false, "W"},
        {UIGameStage::GameLose, true, "LB"},
        {UIGameStage::GameLose, false, "L"},
        {static_cast<UIGameStage>(7), true, "MGWLB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        for (const Ref<GameObject>* screen :
             {&ui->menuPanel, &ui->gamePanel, &ui->gameWinPanel, &ui->gameLosePanel, &ui->menuBar})
            (*screen)->SetActive(c.allOnBefore);
        ui->GameUIStageChanged(c.stage);
        EXPECT_EQ(Screens(), c.expected);
    }
    // A tower's fall opens its panel; the menu bar, hidden in battle, stays hidden.
    ui->GameUIStageChanged(UIGameStage::Game);
    game_test::EndBattle(scene, BattleResult::Won);
    EXPECT_EQ(Screens(), "W");
}

TEST_F(StageTest, ThrowControlsHideForAThrowAndShowAfterItWhateverTheStage) {
    Open();
    GameObject& button = *ui->throwStartingButton;
    GameObject& panel = *ui->upgradeHookPanel;
    Hook::onThrowStarting.Raise();  // still in the menu: the rules do not look at the stage
    EXPECT_FALSE(button.activeSelf());
    EXPECT_FALSE(panel.activeSelf());
    Hook::onThrowEnding.Raise();
    EXPECT_TRUE(button.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    // Starting a wave takes away the upgrade panel alone; the throw button stays.
    ui->StartWave();
    EXPECT_TRUE(button.activeSelf());
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(StageTest, PlayAsksItsEnergyPriceOnlyOnceTheTutorialIsDone) {
    Open();
    DataManager& wallet = *DataManager::instance;
    struct Case {
        bool tutorialDone;
        int price, energy;
        bool starts;
        int energyAfter;
    };
    // The rule is energy >= price once the tutorial is done. At price 5, energy 5 starts and
    // leaves 0, while 4 is refused and stays 4. A price of 0 still refuses -1. Before the tutorial
    // even -5 starts, and nothing is taken.
    const Case cases[] = {{false, 5, -5, true, -5},  // the first battle is free
                          {true, 0, 0, true, 0},     {true, 0, -1, false, -1},
                          {true, 5, 5, true, 0},     {true, 5, 4, false, 4},
                          {true, 5, 12, true, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tutorialDone) + " " + std::to_string(c.price) + " " +
                     std::to_string(c.energy));
        // The cases share one scene, so the stage, both themes and the timer are put back first; a
        // start in the case before would otherwise pass for one in this case.
        ui->GameUIStageChanged(UIGameStage::Menu);
        mainTheme->Play();
        battleTheme->Stop();
        spawner->isTimerOn = false;
        if (c.tutorialDone)
            store.SetInt("Tutorial", 1);
        else
            store.DeleteKey("Tutorial");
        ui->playEnergyPrice = c.price;
        wallet.energy = c.energy;
        // Asked before the press, because the press spends: with 5 energy at price 5 the answer
        // afterwards would be about 0 energy.
        EXPECT_EQ(ui->PlayIsPayable(), c.starts);

        ui->PlayButton();
        EXPECT_EQ(Screens(), c.starts ? "G" : "MB");
        EXPECT_EQ(spawner->isTimerOn, c.starts);
        EXPECT_EQ(battleTheme->isPlaying(), c.starts);
        EXPECT_EQ(mainTheme->isPlaying(), !c.starts);
        EXPECT_EQ(wallet.energy, c.energyAfter);
        if (c.starts && c.tutorialDone) {
            EXPECT_EQ(store.GetInt("Energy"), c.energyAfter);
        }
        // No frame runs between cases, so a notice from an earlier refusal may still be up after a
        // start; the text is checked only on a refusal.
        if (!c.starts) {
            EXPECT_EQ(Notice(), "NOT ENOUGH ENERGY");
        }
    }
}

TEST_F(StageTest, TheMenuSaysWhereEnergyComesFromWhilePlayCannotBePaid) {
    Open();
    // Needed for the price to count, as Play is free until the tutorial is done.
    store.SetInt("Tutorial", 1);
    ui->playEnergyPrice = 5;
    ui->noEnergyHint = "no energy";
    GameObject& priceRow = scene.CreateObject("PlayPriceRow");
    ui->playPriceRow = priceRow;
    DataManager& wallet = *DataManager::instance;
    // The order crosses the price of 5 in both directions, so the hint has to change back as well
    // as forth. AddEnergy takes a difference: going from 5 to 0 adds -5.
    for (int energy : {4, 5, 0, 9}) {
        SCOPED_TRACE(energy);
        wallet.AddEnergy(energy - wallet.energy);  // a chest or a round of the arcade
        runtime.Step(kDt);
        EXPECT_EQ(ui->menuHintText->text(), energy < 5 ? "no energy" : "play");
        EXPECT_TRUE(priceRow.activeSelf());
    }
    // Free, Play shows no price.
    ui->playEnergyPrice = 0;
    // The row follows the price during an update, so a frame must pass before it is read.
    runtime.Step(kDt);
    EXPECT_FALSE(priceRow.activeSelf());
}

TEST_F(StageTest, PlayShowsTheGroundOfTheArenaReachedAndStartsItsWaves) {
    Open();
    struct Case {
        int waveIndex, ground, arena;
    };
    // Up to arena 9 the ground is half the index, rounded down: 7 gives 3. Arenas 10, 11 and 12
    // start over at 0, 1 and 2. PlayButton brings the index into range before it looks up the
    // ground, so 13 and 40 play arena 12 on ground 2 and -3 plays arena 0, whereas ArenaGroundSet
    // asked directly for 13 gives 0.
    const Case cases[] = {{0, 0, 0},
                          {1, 0, 1},
                          {2, 1, 2},
                          {3, 1, 3},
                          {4, 2, 4},
                          {5, 2, 5},
                          {6, 3, 6},
                          {7, 3, 7},
                          {8, 4, 8},
                          {9, 4, 9},
                          {10, 0, 10},
                          {11, 1, 11},
                          {12, 2, 12},
                          // Every arena won: the last one is replayed on its own ground.
                          {13, 2, 12},
                          {40, 2, 12},
                          {-3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waveIndex);
        // Clears the ground left on by the case before, which ActiveGround would otherwise find
        // too.
        for (GameObject* ground : grounds) ground->SetActive(false);
        store.SetInt("WaveIndex", c.waveIndex);
        ui->PlayButton();
        EXPECT_EQ(ActiveGround(), c.ground);
        EXPECT_EQ(spawner->currentWaveIndex, c.arena);
        EXPECT_EQ(store.GetInt("WaveIndex"), c.waveIndex);  // playing never rewrites progress
    }
    // The table itself sends every index outside 0 to 12 to the first ground set.
    for (int index : {13, 100, -1}) EXPECT_EQ(UIManager::ArenaGroundSet(index), 0) << index;
}

TEST_F(StageTest, TheMenuSaysWhichArenaPlayOpensAndWhenEveryArenaIsWon) {
    // The label counts from one but the name is looked up by index, so a saved 4 reads as arena 5
    // with the name Arena4.
    store.SetInt("WaveIndex", 4);
    Open();
    EXPECT_EQ(ui->menuArenaText->text(), "ARENA 5 / 13  Arena4");
    EXPECT_EQ(ui->menuHintText->text(), "play");
}

TEST_F(StageTest, OnceEveryArenaIsWonTheMenuOffersTheLastAgain) {
    // Index 13 has no wave, so the label falls back to the last one, and the hint for a finished
    // game takes the place of the usual one.
    store.SetInt("WaveIndex", kArenas);
    Open();
    EXPECT_EQ(ui->menuArenaText->text(), "ARENA 13 / 13  Arena12");
    EXPECT_EQ(ui->menuHintText->text(), "all won");
}

// A second tap while the panel grows or shrinks is ignored: the first one's motion stands.
TEST_F(StageTest, TogglePanelGrowsAClosedPanelAndShrinksAnOpenOneAway) {
    Open();
    GameObject& panel = scene.CreateObject("ChestPanel");
    panel.SetActive(false);
    ui->TogglePanel(panel);
    EXPECT_TRUE(panel.activeSelf());
    // The scale is already 0 when the call returns, so the panel is never drawn at full size
    // before it grows.
    EXPECT_EQ(panel.transform().localScale().x, 0);
    Run(0.1f, kDt);
    EXPECT_GT(panel.transform().localScale().x, 0.5f);  // out-back: already well on its way
    // Comes 0.1 s into the growth. Had it been obeyed, the panel would be shrinking and could not
    // stand at full size 0.15 s later.
    ui->TogglePanel(panel);  // a double tap
    Run(0.15f, kDt);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1);

    // Two taps in the same frame: the first starts the shrinking and the second must not turn it
    // round.
    ui->TogglePanel(panel);
    ui->TogglePanel(panel);
    Run(0.1f, kDt);
    // The panel has to stay on while it shrinks, or the motion would not be seen; it goes off only
    // at the end.
    EXPECT_TRUE(panel.activeSelf());
    Run(0.15f, kDt);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0);
}

TEST_F(StageTest, ASecondScreenManagerRemovesItselfAndTheFirstStaysTheInstance) {
    Open();
    scene.CreateObject("SecondUIManager").AddComponent<UIManager>();
    EXPECT_EQ(UIManager::instance.get(), ui);
    // The instance is checked on both sides of this frame, but the second manager's object is
    // expected to be gone only after it.
    runtime.StepFrames(1, kDt);
    EXPECT_EQ(UIManager::instance.get(), ui);
    for (const auto& object : scene.objects()) EXPECT_NE(object->name(), "SecondUIManager");
}

}  // namespace
