/*
 * Checks the quest page from the outside: signals are raised, buttons pressed and save keys set,
 * then the rows, the wallet and the store are compared with what should follow. QuestScene::Build
 * places the wallet, the list parent, the manager and the tracker in one scene, with QuestRow as
 * the manager's row prefab. A quest is known by its index in the table, and that index is also the
 * number in save keys such as Quest2 and QuestProgress2. State a list should start from has to be
 * in the store before the scene is built. The restart test makes its own store and runtime, while
 * the fixture's tests use the shared ones.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Data/DataManager.h"
#include "Scripts/Manager/Menu/ShopManager.h"
#include "Scripts/Managers/UIManager.h"
#include "Scripts/Menu/CardList.h"
#include "Scripts/Quest/QuestContainer.h"
#include "Scripts/Quest/QuestManager.h"
#include "Scripts/Quest/QuestTracker.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Selectable.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr float kDt = 0.02f;

// A row like the game's: title, coin label, a bar with its percentage, a hidden claim button.
void QuestRow(GameObject& row) {
    Scene& scene = row.scene();
    auto& container = row.AddComponent<QuestContainer>();
    container.titleText = scene.CreateObject("TitleText", &row.transform()).AddComponent<Text>();
    container.coinText = scene.CreateObject("CoinText", &row.transform()).AddComponent<Text>();
    GameObject& bar = scene.CreateObject("ProgressBar", &row.transform());
    container.progressBar = bar.AddComponent<Slider>();
    container.progressText =
        scene.CreateObject("ProgressText", &bar.transform()).AddComponent<Text>();
    GameObject& claim = scene.CreateObject("ClaimButton", &row.transform());
    container.claimButton = claim.AddComponent<Button>();
    // The listener keeps a Ref and tests it before claiming, so a press does nothing once the Ref
    // is empty.
    container.claimButton->AddListener([row = Ref<QuestContainer>(container)] {
        if (row) row->Claim();
    });
    claim.AddComponent<Image>();
    // The row starts in its unfulfilled look, bar shown and button hidden, the opposite of what
    // Claimable asks for.
    claim.SetActive(false);
}

// The default reward serves tests that never look at the payout. The saved progress comes from the
// store, not from here.
Quest Q(QuestType type, int target, int reward = 10) {
    return {type, target, reward, 0};
}

// Two more quests than the list shows, so a claim has something to refill from. The rewards all
// differ, so the gold paid tells which quest was claimed: index 2 pays 300.
std::vector<Quest> SevenQuests() {
    return {Q(QuestType::Kill, 20, 100),        Q(QuestType::ArenaLevel, 1, 200),
            Q(QuestType::TowerUpgrade, 2, 300), Q(QuestType::UpgradeCard, 3, 400),
            Q(QuestType::Kill, 50, 500),        Q(QuestType::ArenaLevel, 2, 600),
            Q(QuestType::UpgradeCard, 5, 700)};
}

// The quest page's objects in one scene: wallet, quest manager with its tracker, and the rows'
// parent.
struct QuestScene {
    DataManager* wallet;
    QuestManager* manager;
    GameObject* list;

    static QuestScene Build(Scene& scene, std::vector<Quest> quests) {
        // The batch stays open until the function returns, so it spans the creation of all the
        // objects and the setting of the manager's fields, which can happen only after
        // AddComponent has made the manager.
        Scene::Batch batch(scene);
        QuestScene built;
        built.wallet = &scene.CreateObject("DataManager").AddComponent<DataManager>();
        built.list = &scene.CreateObject("QuestContainerParent");
        GameObject& object = scene.CreateObject("QuestManager");
        built.manager = &object.AddComponent<QuestManager>();
        built.manager->quests = std::move(quests);
        built.manager->QuestContainerPrefab = QuestRow;
        built.manager->questContainerParent = built.list->transform();
        // The tracker sits on the manager's own object; the kill test finds it there through the
        // manager.
        object.AddComponent<QuestTracker>();
        return built;
    }

    // Reads the rows in child order, so a comparison with an expected vector checks the order on
    // the page as well as the contents. Each child has to carry a QuestContainer.
    std::vector<int> Keys() const {
        std::vector<int> keys;
        for (Transform* child : list->transform().children())
            keys.push_back(child->gameObject().GetComponent<QuestContainer>()->GetKey());
        return keys;
    }
    QuestContainer& Row(int key) const {
        for (Transform* child : list->transform().children())
            if (auto* row = child->gameObject().GetComponent<QuestContainer>();
                row->GetKey() == key)
                return *row;
        // ADD_FAILURE marks the test as failed but does not stop it, so a reference must still be
        // returned; the first row stands in, which requires a list that is not empty.
        ADD_FAILURE() << "no row " << key;
        return *list->transform().GetChild(0)->gameObject().GetComponent<QuestContainer>();
    }
    // The button and the bar replace each other. Testing both catches a row that shows the button
    // but forgot to hide the bar.
    static bool Claimable(const QuestContainer& row) {
        return row.claimButton->gameObject().activeSelf() &&
               !row.progressBar->gameObject().activeSelf();
    }
};

struct QuestTest : GameTest {
    QuestTest() {
        // With these keys written, the wallet starts from 0 and the gold after a claim equals the
        // reward. The restart test leaves them unset, and its wallet starts from the 400 bonus
        // instead.
        store.SetInt("Gold", 0);
        store.SetInt("Energy", 0);
        store.SetInt("XP", 0);
    }
    // Steps one frame after building, so callers get a list that is already filled. Anything the
    // list should load has to be saved before this call.
    QuestScene Make(std::vector<Quest> quests = SevenQuests()) {
        QuestScene built = QuestScene::Build(scene, std::move(quests));
        runtime.Step(kDt);
        return built;
    }
};

TEST(QuestTitles, EachTypeNamesItsTargetAndAnythingElseIsBlank) {
    // Targets of 1 are paired with larger ones because the singular wording differs: "1 enemy"
    // against "20 enemies". The cast value 9 is none of the types used here and has to fall
    // through to "Blank".
    const std::vector<std::pair<Quest, std::string>> cases{
        {Q(QuestType::Kill, 20), "Kill 20 enemies"},
        {Q(QuestType::Kill, 1), "Kill 1 enemy"},
        {Q(QuestType::ArenaLevel, 3), "Complete 3 arenas"},
        {Q(QuestType::ArenaLevel, 1), "Complete 1 arena"},
        {Q(QuestType::TowerUpgrade, 1), "Upgrade tower 1 time"},
        {Q(QuestType::TowerUpgrade, 2), "Upgrade tower 2 times"},
        {Q(QuestType::AdsWatch, 4), "Watch 4 ads"},
        {Q(QuestType::AdsWatch, 1), "Watch 1 ad"},
        {Q(QuestType::UpgradeCard, 12), "Upgrade heroes 12 times"},
        {Q(QuestType::UpgradeCard, 1), "Upgrade heroes 1 time"},
        {Q(static_cast<QuestType>(9), 5), "Blank"}};
    for (const auto& [quest, title] : cases) EXPECT_EQ(QuestManager::GetQuestTitle(quest), title);
}

TEST_F(QuestTest, TheListShowsTheFirstFiveUnclaimedQuestsWithTitlesRewardsAndBars) {
    LogCapture log;
    store.SetInt("Quest1", 1);               // claimed: never listed again
    store.SetFloat("QuestProgress3", 1.2f);  // fulfilled before this run
    store.SetFloat("QuestProgress4", 0.5f);
    QuestScene quests = Make();
    // Quest 1 is skipped and not left as a gap, so the five places go to 0, 2, 3, 4 and 5, and
    // quest 6 has to wait.
    EXPECT_EQ(quests.Keys(), (std::vector<int>{0, 2, 3, 4, 5}));
    std::vector<int> mapKeys;
    for (const auto& [key, quest] : quests.manager->GetCurrentQuest()) mapKeys.push_back(key);
    // The manager's open quests and the rows on the page must agree, in the same order.
    EXPECT_EQ(mapKeys, quests.Keys());
    EXPECT_FLOAT_EQ(quests.manager->GetCurrentQuest().at(4).progress, 0.5f);
    for (const char* line : {"KEY0", "KEY2", "KEY3", "KEY4", "KEY5"})
        EXPECT_TRUE(log.Contains(line)) << line;

    QuestContainer& kill = quests.Row(0);
    EXPECT_EQ(kill.titleText->text(), "Kill 20 enemies");
    EXPECT_EQ(kill.coinText->text(), "100");
    EXPECT_EQ(kill.progressText->text(), "0%");
    EXPECT_FALSE(QuestScene::Claimable(kill));
    // The row's key is appended to the button's name, so ClaimButton becomes ClaimButton0 for
    // quest 0.
    EXPECT_EQ(kill.claimButton->gameObject().name(), "ClaimButton0");
    EXPECT_EQ(quests.Row(4).progressText->text(), "50%");
    EXPECT_TRUE(QuestScene::Claimable(quests.Row(3))) << "saved progress 1.2 shows the claim";
}

TEST_F(QuestTest, AClaimPaysOnceMarksTheQuestAndRefillsTheList) {
    store.SetFloat("QuestProgress2", 1);
    QuestScene quests = Make();
    QuestContainer& row = quests.Row(2);
    row.claimButton->Press();
    row.claimButton->Press();  // the old row is still there until the end of the frame
    // Two presses pay 300 and not 600: the second one finds the quest already claimed. The wallet
    // and the save must both have the new total at once, before another frame runs.
    EXPECT_EQ(quests.wallet->gold, 300);
    EXPECT_EQ(store.GetInt("Gold"), 300);
    EXPECT_EQ(store.GetInt("Quest2"), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("QuestProgress2"), 1) << "claiming leaves the progress";
    // The refill happens within the press as well: quest 2 leaves and quest 5, the next unclaimed
    // one, joins at the end.
    EXPECT_EQ(quests.Keys(), (std::vector<int>{0, 1, 3, 4, 5}));
    runtime.Step(kDt);
    // Once the frame has ended there are still five rows, so neither an old row nor a second copy
    // stays behind.
    EXPECT_EQ(quests.list->transform().childCount(), 5u);

    // Nothing else claims: an unfulfilled quest, an index outside the table.
    LogCapture log;
    // Raises the claim signal directly, going round the hidden button. Index 0 is in the table but
    // not fulfilled, 7 is one past the last index, and -1 lies before the first.
    for (int index : {0, 7, -1}) QuestContainer::onRewardClaimed.Raise(index);
    EXPECT_EQ(quests.wallet->gold, 300);
    EXPECT_FALSE(store.HasKey("Quest0"));
    EXPECT_EQ(log.Count("Quest 0 cannot be claimed: it is not a fulfilled, unclaimed quest"), 1);

    // Progress for a quest outside the table changes nothing.
    const auto saved = store.Entries();
    quests.manager->UpdateQuestProgress(7, 1);
    // Compares the whole store, so a stray key such as QuestProgress7 would show up too.
    EXPECT_EQ(store.Entries(), saved);
    EXPECT_EQ(quests.manager->GetCurrentQuest().count(7), 0u);
}

TEST_F(QuestTest, ATableWhollyClaimedShowsAnEmptyList) {
    // The bound matches the size of SevenQuests; one quest left unclaimed would still be listed.
    for (int i = 0; i < 7; ++i) store.SetInt("Quest" + std::to_string(i), 1);
    QuestScene quests = Make();
    EXPECT_TRUE(quests.Keys().empty());
    EXPECT_TRUE(quests.manager->GetCurrentQuest().empty());
}

// A new program on the same save file lists and shows what the last one left.
TEST(QuestRestart, ProgressAndClaimsSurviveANewProgramOnTheSameSave) {
    const game_test::ScratchFolder folder("quests");
    const std::filesystem::path path = folder / "progress.db";
    // Each call is one program run. The locals are destroyed in reverse order, so the runtime goes
    // before the store it saves to, and the first run's store is gone before the second opens the
    // same path.
    auto run = [&](const std::function<void(QuestScene&, Runtime&)>& play) {
        auto fileStore = std::make_unique<SaveStore>(path);
        game_test::UseStore use(*fileStore);
        Runtime runtime;
        QuestScene quests = QuestScene::Build(runtime.scene(), SevenQuests());
        runtime.Step(kDt);
        play(quests, runtime);
    };
    // Quests 0 to 4 are open at first, so the arena signal reaches quest 1 but not quest 5.
    // Claiming quest 1 then opens quest 5, and the card upgrade gives quest 3 one third; quest 6
    // is still waiting.
    run([](QuestScene& quests, Runtime&) {
        TowerController::onTowerUpgrade.Raise();
        TowerController::onTowerUpgrade.Raise();  // quest 2 fulfilled
        UIManager::onNewArena.Raise();            // quest 1 fulfilled
        quests.Row(1).claimButton->Press();
        CardList::onCardUpgrade.Raise();
    });
    run([](QuestScene& quests, Runtime&) {
        EXPECT_EQ(quests.Keys(), (std::vector<int>{0, 2, 3, 4, 5}));
        EXPECT_TRUE(QuestScene::Claimable(quests.Row(2)));
        // One card upgrade out of three is 0.333, shown as a whole percentage.
        EXPECT_EQ(quests.Row(3).progressText->text(), "33%");
        EXPECT_EQ(quests.wallet->gold, 400 + 200) << "the first run's bonus and the claim";
    });
}

TEST_F(QuestTest, EachSignalStepsTheOpenQuestsOfItsTypeByOneOverTheTarget) {
    QuestScene quests = Make({Q(QuestType::TowerUpgrade, 3), Q(QuestType::TowerUpgrade, 5),
                              Q(QuestType::ArenaLevel, 2), Q(QuestType::UpgradeCard, 4),
                              Q(QuestType::AdsWatch, 1), Q(QuestType::TowerUpgrade, 1)});
    // Each step pairs a signal with the progress it should leave, by quest index. A quest missing
    // from the map must not move, so the first tower upgrade gives quests 0 and 1 their 1/3 and
    // 1/5 and leaves the rest alone.
    const std::vector<std::pair<std::function<void()>, std::map<int, float>>> steps{
        {[] { TowerController::onTowerUpgrade.Raise(); }, {{0, 1 / 3.0f}, {1, 0.2f}}},
        {[] { UIManager::onNewArena.Raise(); }, {{2, 0.5f}}},
        {[] { CardList::onCardUpgrade.Raise(); }, {{3, 0.25f}}},
        {[] { ShopManager::onWatchAds.Raise(); }, {{4, 1}}},
    };
    for (const auto& [raise, expected] : steps) {
        // Progress carries over from step to step, so untouched quests are compared with their
        // value just before this signal, not with 0.
        std::map<int, float> before;
        for (const auto& [key, quest] : quests.manager->GetCurrentQuest())
            before[key] = quest.progress;
        raise();
        for (const auto& [key, quest] : quests.manager->GetCurrentQuest()) {
            auto found = expected.find(key);
            const float want = found == expected.end() ? before[key] : found->second;
            EXPECT_FLOAT_EQ(quest.progress, want) << "quest " << key;
            if (found != expected.end()) {
                EXPECT_FLOAT_EQ(store.GetFloat("QuestProgress" + std::to_string(key)), want);
            }
        }
    }
    // Quest 5 is a tower upgrade with target 1, so the first signal would have fulfilled and saved
    // it had it been counted while waiting.
    EXPECT_FALSE(store.HasKey("QuestProgress5")) << "the sixth quest is not open yet";
    EXPECT_TRUE(QuestScene::Claimable(quests.Row(4)));
}

TEST_F(QuestTest, CountingReachesExactlyOneAtTheTargetAndGoesOnPastIt) {
    QuestScene quests = Make({Q(QuestType::TowerUpgrade, 41), Q(QuestType::UpgradeCard, 2)});
    for (int i = 0; i < 40; ++i) TowerController::onTowerUpgrade.Raise();
    EXPECT_LT(quests.manager->GetCurrentQuest().at(0).progress, 1);
    EXPECT_FALSE(QuestScene::Claimable(quests.Row(0)));
    TowerController::onTowerUpgrade.Raise();
    // Compared exactly and not within a tolerance: adding a rounded 1/41 forty-one times need not
    // land on 1, and falling just short would keep the claim button hidden.
    EXPECT_EQ(quests.manager->GetCurrentQuest().at(0).progress, 1.0f);
    EXPECT_TRUE(QuestScene::Claimable(quests.Row(0)));

    // Three upgrades against a target of 2 give 1.5. The stored value keeps the excess while the
    // label stops at 100%.
    for (int i = 0; i < 3; ++i) CardList::onCardUpgrade.Raise();
    EXPECT_FLOAT_EQ(quests.manager->GetCurrentQuest().at(1).progress, 1.5f);
    EXPECT_FLOAT_EQ(store.GetFloat("QuestProgress1"), 1.5f);
    EXPECT_TRUE(QuestScene::Claimable(quests.Row(1))) << "still claimable above 1";
    EXPECT_EQ(quests.Row(1).progressText->text(), "100%");
}

TEST_F(QuestTest, KillQuestsMeasureTheSavedKillTotalAgainstTheirTargets) {
    store.SetInt("totalKill", 15);
    QuestScene quests =
        Make({Q(QuestType::Kill, 20), Q(QuestType::Kill, 10), Q(QuestType::ArenaLevel, 1)});
    auto* tracker = quests.manager->gameObject().GetComponent<QuestTracker>();
    // A single callback brings in the whole saved total and not one kill: 15 of 20 is 0.75 and 15
    // of 10 is 1.5. The arena quest stays at 0.
    tracker->EnemyDiedCallback();
    EXPECT_FLOAT_EQ(quests.manager->GetCurrentQuest().at(0).progress, 0.75f);
    EXPECT_FLOAT_EQ(quests.manager->GetCurrentQuest().at(1).progress, 1.5f);
    EXPECT_FLOAT_EQ(quests.manager->GetCurrentQuest().at(2).progress, 0);
    EXPECT_TRUE(QuestScene::Claimable(quests.Row(1)));
    EXPECT_FALSE(QuestScene::Claimable(quests.Row(0)));
}

TEST_F(QuestTest, ASignalWithNoOpenQuestOfItsTypeSavesAndLogsNothing) {
    Make({Q(QuestType::Kill, 20)});
    // The snapshot and the log capture both start after Make, because filling the list logs lines
    // of its own, such as KEY0.
    const auto saved = store.Entries();
    LogCapture log;
    TowerController::onTowerUpgrade.Raise();
    UIManager::onNewArena.Raise();
    CardList::onCardUpgrade.Raise();
    EXPECT_EQ(store.Entries(), saved);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
