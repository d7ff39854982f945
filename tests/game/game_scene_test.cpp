#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Menu/CardList.h"
#include "Scripts/Quest/QuestContainer.h"
#include "Scripts/Quest/QuestManager.h"
#include "Scripts/Tower/Tower.h"
#include "engine/audio/AudioOutput.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "scenes/Scenes.h"

using namespace engine;
using game_test::FindObject;
using game_test::GameTest;

namespace {

constexpr float kDt = 0.05f;

// The GAME scene as the program builds it, from the content folder of the build.
struct GameSceneTest : GameTest {
    GameSceneTest() {
        Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
        RegisterScenes(runtime);
    }
    void Open() {
        ASSERT_TRUE(runtime.OpenScene("GAME"));
        runtime.Step(kDt);
    }
    // Opens the scene and leaves its menu for the battle, as a player does.
    void OpenBattle() {
        Open();
        Tap("PlayButton");
    }
    Scene& current() { return runtime.scene(); }
    std::string TextOf(const std::string& name) {
        GameObject* object = FindObject(current(), name);
        return object && object->GetComponent<Text>() ? object->GetComponent<Text>()->text() : "?";
    }
    // Presses and releases the pointer over the middle of the control called `name`.
    void Tap(const std::string& name) {
        GameObject* object = FindObject(current(), name);
        ASSERT_TRUE(object);
        const Vec2 centre =
            Canvas::ReferenceToScreen(object->GetComponent<RectTransform>()->ScreenRect().Center());
        Pointer::Set(true, centre);
        runtime.Step(kDt);
        Pointer::Set(false, centre);
        runtime.Step(kDt);
    }
};

TEST_F(GameSceneTest, FreshStoreShowsTheStartingLabels) {
    LogCapture log;
    Open();
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    // The shipped content starts with 100 gold, 0 xp, 0 energy and 0 tokens.
    const std::pair<const char*, std::string> labels[] = {
        {"GoldText0", "500"},
        {"XpText0", "0"},
        {"EnergyText0", "50"},
        {"TokenText", "20"},
        {"ThrowPriceText", "0"},
        {"LengthCostText", "360"},
        {"StrengthCostText", "360"},
        {"OfflineCostText", "360"},
        {"LengthValueText", "30m <color=green>+10 m</color>"},
        {"MenuLengthValueText", "30m <color=green>+1 m</color>"},
        {"StrengthValueText", "3 heroes <color=green>+1</color>"},
        {"CooldownText", "AD"},
    };
    for (const auto& [name, text] : labels) EXPECT_EQ(TextOf(name), text) << name;

    Camera* camera = Camera::Main(current());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->orthographicSize, 16);
    EXPECT_EQ(camera->transform().position().xy(), (Vec2{0, 0}));
    GameObject* hookObject = FindObject(current(), "Hook");
    ASSERT_TRUE(hookObject);
    EXPECT_EQ(hookObject->transform().position(), (Vec3{0, -10, 0}));
    EXPECT_FALSE(FindObject(current(), "PopUpPanel")->activeSelf());
    EXPECT_EQ(current().FindAllWithTag("HookedHero").size(), 10u + 6 + 4 + 3);
}

TEST_F(GameSceneTest, BuyingTokensRestsTheButtonUntilTheCountdownEnds) {
    OpenBattle();
    HookManager::instance->cooldownDuration = 2.5f;
    const int gold = DataManager::instance->gold;
    const int tokens = HookManager::instance->token;
    auto* button = FindObject(current(), "Buy30TokenButton")->GetComponent<Button>();

    LogCapture log;
    Tap("Buy30TokenButton");  // the press lands in the second of the tap's two frames
    EXPECT_EQ(DataManager::instance->gold, gold - 100);
    EXPECT_EQ(HookManager::instance->token, tokens + 30);
    EXPECT_EQ(TextOf("TokenText"), std::to_string(tokens + 30));
    EXPECT_FALSE(button->interactable());
    // Shown one second apart from the press: 3, 2, 1 (rounded up from 2.5, 1.5, 0.5), then AD.
    const std::pair<float, const char*> steps[] = {{0, "3 s"}, {0.95f, "3 s"}, {0.05f, "2 s"},
                                                   {1, "1 s"}, {0.95f, "1 s"}, {0.05f, "AD"}};
    for (const auto& [seconds, text] : steps) {
        Run(seconds);
        EXPECT_EQ(TextOf("CooldownText"), text);
    }
    EXPECT_TRUE(button->interactable());
    EXPECT_TRUE(log.Contains("Buton tekrar aktif!"));
}

// Mend: another press during the countdown moves the selection; the buy button still wakes.
TEST_F(GameSceneTest, BuyButtonWakesEvenWhenAnotherButtonWasPressedMeanwhile) {
    OpenBattle();
    HookManager::instance->cooldownDuration = 2;
    auto* buy = FindObject(current(), "Buy30TokenButton")->GetComponent<Button>();
    auto* other = FindObject(current(), "BuyStrengthButton")->GetComponent<Button>();
    Tap("Buy30TokenButton");
    ASSERT_FALSE(buy->interactable());
    Tap("BuyStrengthButton");  // refused for want of tokens; it now holds the selection
    ASSERT_EQ(current().FindService<UiSystem>()->selected(), other);
    Run(2.5f);
    EXPECT_EQ(TextOf("CooldownText"), "AD");
    EXPECT_TRUE(buy->interactable());
    EXPECT_TRUE(other->interactable());
}

// Mend: the handler guessed from the token count, which no longer grows at the int limit.
TEST_F(GameSceneTest, PurchaseAtTheTokenLimitStillRestsTheButton) {
    OpenBattle();
    HookManager::instance->token = INT_MAX;
    Tap("Buy30TokenButton");
    EXPECT_EQ(DataManager::instance->gold, 400);
    EXPECT_FALSE(FindObject(current(), "Buy30TokenButton")->GetComponent<Button>()->interactable());
}

TEST_F(GameSceneTest, RefusedTokenPurchaseLeavesTheButtonUsable) {
    store.SetInt("Gold", 99);
    OpenBattle();
    Tap("Buy30TokenButton");
    EXPECT_EQ(DataManager::instance->gold, 99);
    EXPECT_EQ(TextOf("PopUpText"), "NOT ENOUGH GOLD");
    EXPECT_TRUE(FindObject(current(), "Buy30TokenButton")->GetComponent<Button>()->interactable());
}

TEST_F(GameSceneTest, TappingStartThrowDivesAndTheCatchComesBack) {
    OpenBattle();
    int endings = 0;
    Subscription watch = Hook::onThrowEnding.Subscribe([&] { ++endings; });
    Tap("StartThrowButton");
    EXPECT_EQ(Hook::throwCount, 1);
    EXPECT_EQ(TextOf("ThrowPriceText"), "10");
    Run(1);
    EXPECT_LT(Camera::Main(current())->transform().position().y, -10);
    for (int frame = 0; frame < 2000 && endings == 0; ++frame) runtime.Step(kDt);
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(Camera::Main(current())->transform().position().y, 0);
}

// Mend: a tap on a control during a throw dragged the hook to the tap; a press on open water
// still steers.
TEST_F(GameSceneTest, PressOnAControlDoesNotSteerTheHook) {
    OpenBattle();
    Tap("StartThrowButton");
    Run(3);  // rising
    Transform& hook = FindObject(current(), "Hook")->transform();
    ASSERT_EQ(hook.position().x, 0);
    Tap("Buy30TokenButton");
    EXPECT_EQ(hook.position().x, 0);

    Pointer::Set(true, {810, 960});  // 270 px right of the middle: 4.5 m
    runtime.Step(kDt);
    EXPECT_FLOAT_EQ(hook.position().x, 4.5f);
}

// A throw hides the throw controls until its release; the first throw's hint says what to do
// before it and during it, and is gone once a throw has come back, also after a reload.
TEST_F(GameSceneTest, ThrowControlsHideDuringAThrowAndTheHintGoesOnceOneIsBack) {
    OpenBattle();
    auto active = [&](const char* name) {
        return FindObject(current(), name)->activeInHierarchy();
    };
    EXPECT_TRUE(active("HintPanel"));
    EXPECT_EQ(TextOf("HintText"), "tap the button to throw");
    int endings = 0;
    Subscription watch = Hook::onThrowEnding.Subscribe([&] { ++endings; });
    Tap("StartThrowButton");
    EXPECT_FALSE(active("StartThrowButton"));
    EXPECT_FALSE(active("HookUpgradePanel"));
    EXPECT_EQ(TextOf("HintText"), "drag to steer");
    for (int frame = 0; frame < 2000 && endings == 0; ++frame) runtime.Step(kDt);
    ASSERT_EQ(endings, 1);
    EXPECT_TRUE(active("StartThrowButton"));
    EXPECT_TRUE(active("HookUpgradePanel"));
    EXPECT_FALSE(active("HintPanel"));

    OpenBattle();  // a new scene, as after a battle
    EXPECT_FALSE(active("HintPanel"));
}

// A throw clears the water: the controls over it slide off the nearer edge and come back where
// they stood; the depth gauge shows only during the throw and reaches the hook's length at the
// bottom of the dive.
TEST_F(GameSceneTest, AThrowSlidesTheControlsOffTheWaterAndShowsTheDepth) {
    OpenBattle();
    auto place = [&](const char* name) {
        return FindObject(current(), name)->GetComponent<RectTransform>()->anchoredPosition;
    };
    const Vec2 wallet = place("GoldChip");
    const Vec2 tower = place("TowerUpgradeButton");
    GameObject* gauge = FindObject(current(), "DepthGauge");
    ASSERT_TRUE(gauge);
    EXPECT_FALSE(gauge->activeInHierarchy());

    int endings = 0;
    Subscription watch = Hook::onThrowEnding.Subscribe([&] { ++endings; });
    Tap("StartThrowButton");
    Run(0.5f);
    EXPECT_GT(place("GoldChip").y, wallet.y + 700);   // up, off the top
    EXPECT_LT(place("TowerUpgradeButton").y, tower.y - 700);  // down, off the bottom
    EXPECT_TRUE(gauge->activeInHierarchy());
    int deepest = 0;
    for (int frame = 0; frame < 2000 && endings == 0; ++frame) {
        runtime.Step(kDt);
        const std::string depth = TextOf("DepthText");
        if (endings == 0) deepest = std::max(deepest, std::stoi(depth.substr(0, depth.find(' '))));
    }
    ASSERT_EQ(endings, 1);
    EXPECT_EQ(deepest, 30);
    EXPECT_EQ(TextOf("DepthText"), "0 / 30 m");
    Run(0.5f);
    EXPECT_EQ(place("GoldChip"), wallet);
    EXPECT_EQ(place("TowerUpgradeButton"), tower);
    EXPECT_FALSE(gauge->activeInHierarchy());
}

// Every menu action is heard, a refusal too, and the battle's end: the battle theme stops for
// the win's fanfare or the loss's sting.
TEST_F(GameSceneTest, MenuActionsAndTheBattlesEndAreHeard) {
    auto played = [] {
        std::vector<std::string> clips;
        for (const std::string& line : Audio::recording().lines())
            if (line.starts_with("played ")) clips.push_back(line.substr(7));
        return clips;
    };
    Open();
    struct Case {
        const char* action;
        std::function<void()> act;
        const char* sound;
    };
    const std::vector<Case> menu{
        {"a paid tower upgrade", [&] { Tap("TowerMenuUpgradeButton"); }, "upgrade"},
        {"a refused one", [&] { Tap("TowerMenuUpgradeButton"); }, "refusal"},
        {"a page turn", [&] { Tap("ShowPageButton0"); Run(0.5f); }, "page"},
        {"a chest", [&] { Tap("CardboardBoxButton"); Run(1.5f); }, "chest"},
        {"a hero card upgrade", [] { CardList::onCardUpgrade.Raise(); }, "upgrade"},
        {"a claimed quest", [] { QuestContainer::onRewardClaimed.Raise(0); }, "claim"},
    };
    for (const Case& c : menu) {
        Audio::recording().Clear();
        c.act();
        EXPECT_EQ(played(), std::vector<std::string>{c.sound}) << c.action;
    }

    for (bool win : {true, false}) {
        OpenBattle();
        Audio::recording().Clear();
        const char* tower = win ? "EnemyTower" : "Tower";
        FindObject(current(), tower)->GetComponent<Tower>()->TakeDamage(INT_MAX);
        const std::vector<std::string> lines = Audio::recording().lines();
        ASSERT_EQ(lines.size(), 2u) << tower;
        EXPECT_EQ(lines[0], "stopped battleTheme");
        EXPECT_EQ(lines[1], win ? "played win" : "played lose");
    }
}

// A hit shows its number over what it struck, in the colour of the side that took it; a kill's
// tokens fly to the token counter, and the labels go back to wait for the next.
TEST_F(GameSceneTest, HitsShowTheirNumbersAndAKillsTokensFlyToTheCounter) {
    OpenBattle();
    auto shown = [&] {
        std::vector<std::string> texts;
        for (int i = 0; i < 24; ++i) {
            GameObject* label = FindObject(current(), "FloatingNumber" + std::to_string(i));
            if (label && label->activeInHierarchy())
                texts.push_back(TextOf("FloatingNumberText" + std::to_string(i)));
        }
        return texts;
    };
    ASSERT_TRUE(shown().empty());
    FindObject(current(), "EnemyTower")->GetComponent<Tower>()->TakeDamage(120);
    EXPECT_EQ(shown(), std::vector<std::string>{"-120"});
    Run(1);
    EXPECT_TRUE(shown().empty());

    Enemy::onDead.Raise({3, 2.5f});
    const std::string reward = "+" + std::to_string(HookManager::instance->tokensPerKill);
    EXPECT_EQ(shown(), std::vector<std::string>{reward});
    const Vec2 counter =
        FindObject(current(), "TokenChip")->GetComponent<RectTransform>()->ScreenRect().Center();
    auto* rect = FindObject(current(), "FloatingNumber1")->GetComponent<RectTransform>();
    Run(0.1f);
    const float start = (rect->anchoredPosition - counter).Length();
    Run(0.55f);
    EXPECT_LT((rect->anchoredPosition - counter).Length(), start / 4);
    Run(0.2f);
    EXPECT_TRUE(shown().empty());
}

// The quest tab carries a badge exactly while an open quest waits to be claimed.
TEST_F(GameSceneTest, TheQuestTabShowsABadgeWhileAQuestCanBeClaimed) {
    Open();
    GameObject* badge = FindObject(current(), "QuestBadge");
    ASSERT_TRUE(badge);
    auto* quests = FindObject(current(), "QuestManager")->GetComponent<QuestManager>();
    ASSERT_FALSE(quests->GetCurrentQuest().empty());
    runtime.Step(kDt);
    EXPECT_FALSE(badge->activeSelf());
    const int first = quests->GetCurrentQuest().begin()->first;
    quests->UpdateQuestProgress(first, 1);
    runtime.Step(kDt);
    EXPECT_TRUE(badge->activeSelf());
    QuestContainer::onRewardClaimed.Raise(first);
    runtime.Step(kDt);
    EXPECT_FALSE(badge->activeSelf());
}

// A chest's reward is the wallet's at once, but its labels move only as the card reveals it, and
// then the wallet says what was won.
TEST_F(GameSceneTest, TheWalletShowsAChestsRewardAsItIsRevealedAndSaysWhatItWas) {
    Open();
    Tap("ShowPageButton0");
    Run(0.5f);
    DataManager& wallet = *DataManager::instance;
    const int gold = wallet.gold, energy = wallet.energy;
    const std::string goldLabel = TextOf("GoldText0"), energyLabel = TextOf("EnergyText0");
    Tap("CardboardBoxButton");
    Run(0.5f);
    ASSERT_TRUE(wallet.gold != gold || wallet.energy != energy);
    EXPECT_EQ(TextOf("GoldText0"), goldLabel);
    EXPECT_EQ(TextOf("EnergyText0"), energyLabel);
    Run(0.8f);
    const bool wonGold = wallet.gold != gold;
    EXPECT_EQ(TextOf("GoldText0"), std::to_string(wallet.gold));
    EXPECT_EQ(TextOf("EnergyText0"), std::to_string(wallet.energy));
    const std::string said = wonGold ? "+" + std::to_string(wallet.gold - gold) + " GOLD"
                                     : "+" + std::to_string(wallet.energy - energy) + " ENERGY";
    EXPECT_EQ(TextOf(wonGold ? "GoldGainText" : "EnergyGainText"), said);
    EXPECT_TRUE(FindObject(current(), wonGold ? "GoldGainPill" : "EnergyGainPill")->activeSelf());
    Run(2);
    EXPECT_FALSE(FindObject(current(), wonGold ? "GoldGainPill" : "EnergyGainPill")->activeSelf());
}

// A shipped script played headless in the GAME scene, on a fresh store and seed 7, as the program
// plays it.
struct ShippedScript : ::testing::Test {
    SaveStore store;
    game_test::UseStore useStore{store};
    HeadlessBackend backend;
    Runtime runtime;
    std::ostringstream out, err;

    ShippedScript() {
        Hook::throwCount = 0;
        Random::Seed(7);
        Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
        RegisterScenes(runtime);
    }
    // The script's exit code.
    int Play(const std::string& name) {
        if (!runtime.OpenScene("GAME")) return -1;
        ScriptRunner runner(backend, runtime, out, err);
        return runner.RunFile(DEEPCAST_SOURCE_CONTENT_DIR "/scripts/" + name);
    }
};

// The automation script of one throw plays through headless, as the program runs it.
TEST_F(ShippedScript, FirstThrowPlaysOneThrowHeadless) {
    ASSERT_EQ(Play("first_throw.txt"), 0) << err.str();
    std::istringstream lines(out.str());
    std::string line, lastTokens;
    std::vector<std::string> printed;
    while (std::getline(lines, line)) printed.push_back(line);
    ASSERT_EQ(printed.size(), 6u) << out.str();
    EXPECT_EQ(printed[0], "TokenText: 20");
    EXPECT_EQ(printed[1], "ThrowPriceText: 0");
    EXPECT_EQ(printed[2], "ThrowPriceText: 10");
    EXPECT_EQ(printed[3], "Hook: 0 -10");
    // The free throw brought something up: the shallow kinds swim right across its path.
    EXPECT_GT(std::stoi(printed[4].substr(std::string("TokenText: ").size())), 20) << printed[4];
    EXPECT_EQ(printed[5], "ThrowPriceText: 10");
    EXPECT_EQ(Hook::throwCount, 1);

    // It was heard too: the menu's theme gives way to the battle's, then come the throw, each
    // catch and the credit.
    std::vector<std::string> sounds = backend.recordedAudio().lines();
    ASSERT_GE(sounds.size(), 4u);
    EXPECT_EQ(sounds[0], "played menuTheme");
    EXPECT_EQ(sounds[1], "stopped menuTheme");
    EXPECT_EQ(sounds[2], "played battleTheme");
    EXPECT_EQ(sounds[3], "played throw");
    EXPECT_EQ(sounds.back(), "played coin");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "played catch"), sounds.end());
}

TEST_F(GameSceneTest, BattleLaneStandsReadyWithItsTowersAndControls) {
    LogCapture log;
    Open();
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    GameObject* tower = FindObject(current(), "Tower");
    GameObject* enemyTower = FindObject(current(), "EnemyTower");
    ASSERT_TRUE(tower && enemyTower);
    EXPECT_EQ(tower->tag(), "Tower");
    EXPECT_EQ(enemyTower->tag(), "EnemyTower");
    EXPECT_LT(tower->transform().position().x, 0);
    EXPECT_GT(enemyTower->transform().position().x, 0);
    EXPECT_EQ(TextOf("TowerHealthText"), "3500");
    EXPECT_EQ(TextOf("MenuHealthText"), "3500<color=green> +100 </color>");
    EXPECT_EQ(TextOf("UpgradePriceText"), "300");
    // Until the arena's waves configure it, the enemy tower shows no health.
    EXPECT_EQ(TextOf("EnemyTowerHealthText"), "");

    Tap("TowerMenuUpgradeButton");
    EXPECT_EQ(TextOf("GoldText0"), "200");
    EXPECT_EQ(TextOf("MenuHealthText"), "3600<color=green> +100 </color>");
    EXPECT_EQ(TextOf("UpgradePriceText"), "600");
    EXPECT_EQ(TextOf("MenuLengthValueText"), "31m <color=green>+1 m</color>");

    Tap("PlayButton");
    Tap("TowerUpgradeButton");  // 360 tokens with 20 in hand
    EXPECT_EQ(Notice(), "NOT ENOUGH TOKENS");
    EXPECT_EQ(TextOf("TowerHealthText"), "3600");

    Tap("GameSpeedControllerButton");
    EXPECT_EQ(Time::timeScale(), 2);
    Tap("GameSpeedControllerButton");
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(GameSceneTest, TheGameStartsInTheMenuAndPlayOpensTheArenaReached) {
    LogCapture log;
    Open();
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    auto active = [&](const char* name) {
        GameObject* object = FindObject(current(), name);
        return object && object->activeInHierarchy();
    };
    for (const char* name : {"MenuPanel", "MenuBar", "PlayButton", "TowerMenuUpgradeButton"})
        EXPECT_TRUE(active(name)) << name;
    for (const char* name :
         {"GamePanel", "StartThrowButton", "HookUpgradePanel", "GameWinPanel", "GameLosePanel"})
        EXPECT_FALSE(active(name)) << name;
    EXPECT_EQ(TextOf("MenuArenaText"), "ARENA 1 / 13  Green Shore");

    Tap("PlayButton");
    for (const char* name : {"GamePanel", "StartThrowButton", "HookUpgradePanel", "ArenaTileset0"})
        EXPECT_TRUE(active(name)) << name;
    for (const char* name : {"MenuPanel", "MenuBar", "TowerMenuUpgradeButton", "ArenaTileset1"})
        EXPECT_FALSE(active(name)) << name;
    EXPECT_EQ(TextOf("WaveSegmentText"), "Wave 1 / 2");
    EXPECT_EQ(TextOf("EnemyTowerHealthText"), "16000");

    // The hide button clears the hook upgrades away until the next throw ends.
    Tap("StartWaveButton");
    EXPECT_FALSE(active("HookUpgradePanel"));
    EXPECT_TRUE(active("StartThrowButton"));
}

// Once the tutorial is done, PLAY shows its price and looks dim while the energy held is short;
// a tap then only says so, and energy from anywhere brightens it again.
TEST_F(GameSceneTest, PlayShowsItsEnergyPriceAndDimsWhileItCannotBePaid) {
    store.SetInt("Tutorial", 1);
    store.SetInt("Gold", 0);
    store.SetInt("XP", 0);
    store.SetInt("Energy", 3);
    Open();
    const auto playSprite = [&] {
        return FindObject(current(), "PlayButton")->GetComponent<Image>()->sprite->image;
    };
    EXPECT_TRUE(FindObject(current(), "PlayPriceRow")->activeInHierarchy());
    EXPECT_EQ(TextOf("PlayPriceText"), "10");
    EXPECT_EQ(playSprite(), "art/button_dim.png");
    Tap("PlayButton");
    EXPECT_EQ(Notice(), "NOT ENOUGH ENERGY");
    EXPECT_TRUE(FindObject(current(), "MenuPanel")->activeInHierarchy());
    EXPECT_EQ(TextOf("EnergyText0"), "3");

    DataManager::instance->AddEnergy(7);  // a chest, or rounds of the arcade
    runtime.Step(kDt);
    EXPECT_EQ(playSprite(), "art/button.png");
    Run(2.5f);  // the notice goes
    Tap("PlayButton");
    EXPECT_TRUE(FindObject(current(), "GamePanel")->activeInHierarchy());
    EXPECT_EQ(TextOf("EnergyText0"), "0");
    EXPECT_EQ(store.GetInt("Energy"), 0);
}

// The script of a whole first-arena battle plays from the menu to the win panel, as the program
// runs it, and the win moves the saved arena on by one.
TEST_F(ShippedScript, FirstBattlePlaysFromTheMenuToTheWinPanel) {
    ASSERT_EQ(Play("first_battle.txt"), 0) << err.str();
    const std::string printed = out.str();
    EXPECT_NE(printed.find("MenuArenaText: ARENA 1 / 13  Green Shore"), std::string::npos);
    EXPECT_NE(printed.find("WaveSegmentText: Wave 2 / 2"), std::string::npos) << printed;
    EXPECT_NE(printed.find("GameWinPanel: true\nGameLosePanel: false\n"), std::string::npos)
        << printed;
    EXPECT_EQ(store.GetInt("WaveIndex"), 1);
    EXPECT_GT(GameManager::enemyCount, 0);
}

// The battle's controls show their state: the speed it runs at, whether the tokens pay an
// upgrade, the way back to hidden upgrades, and the buy countdown only while it counts.
TEST_F(GameSceneTest, BattleControlsShowTheirState) {
    OpenBattle();
    auto sprite = [&](const std::string& name) {
        const Image* image = FindObject(current(), name)->GetComponent<Image>();
        return image->sprite ? image->sprite->image : std::string("?");
    };
    auto active = [&](const std::string& name) { return FindObject(current(), name)->activeSelf(); };

    EXPECT_EQ(TextOf("GameSpeedCaption"), "SPEED\nx1");
    Tap("GameSpeedControllerButton");
    EXPECT_EQ(TextOf("GameSpeedCaption"), "SPEED\nx2");
    const Color fast = FindObject(current(), "GameSpeedControllerButton")->GetComponent<Image>()->color;
    EXPECT_NE(fast, Color::White());
    Tap("GameSpeedControllerButton");
    EXPECT_EQ(TextOf("GameSpeedCaption"), "SPEED\nx1");

    HookManager& stats = *HookManager::instance;
    ASSERT_LT(stats.token, stats.lengthCost);
    EXPECT_EQ(sprite("BuyLengthButton"), "art/button_dim.png");
    stats.token = stats.lengthCost;
    runtime.Step(kDt);
    EXPECT_EQ(sprite("BuyLengthButton"), "art/button.png");

    Tap("StartWaveButton");
    EXPECT_FALSE(active("HookUpgradePanel"));
    EXPECT_TRUE(active("ShowUpgradesButton"));
    Tap("ShowUpgradesButton");
    runtime.Step(kDt);
    EXPECT_TRUE(active("HookUpgradePanel"));
    EXPECT_FALSE(active("ShowUpgradesButton"));

    EXPECT_FALSE(active("CooldownChip"));
    Tap("Buy30TokenButton");
    runtime.Step(kDt);
    EXPECT_TRUE(active("CooldownChip"));
    EXPECT_EQ(TextOf("CooldownText"), "60 s");
}

// Each hero card shows the hero's level and the price of its next upgrade, and follows an upgrade.
TEST_F(GameSceneTest, HeroCardsShowTheirLevelAndUpgradePrice) {
    Open();
    const std::string price = TextOf("CardPriceText0");
    EXPECT_EQ(TextOf("CardLevelText0"), "LEVEL 1");
    Tap("ShowPageButton1");
    Run(0.5f);
    Tap("CardDetailsPanelButton0");
    Run(0.5f);
    EXPECT_EQ(TextOf("HeroUpgradePriceText"), price);
    Tap("UpgradeHeroButton");
    EXPECT_EQ(TextOf("CardLevelText0"), "LEVEL 2");
    EXPECT_EQ(TextOf("CardPriceText0"), std::to_string(2 * std::stoi(price)));
}

}  // namespace
