/*
 * Plays the GAME scene on a save file on disk and checks that actions such as buying, upgrading,
 * claiming, killing and winning each reach the file as a single commit. The fixture counts commits
 * through the store's after-write hook. The test walks a table of operations: empty the file,
 * bring the scene to the moment before the action, take a snapshot, zero the count, act.
 * Afterwards the count must be one and the listed keys must differ from the snapshot.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/ChestSystem/ChestManager.h"
#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Quest/QuestContainer.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Selectable.h"
#include "scenes/Scenes.h"

using namespace engine;
using game_test::FindObject;
using game_test::GameTest;
using game_test::ScratchFolder;
using game_test::UseStore;

namespace {

constexpr float kDt = 0.05f;

// The GAME scene on a save file, counting the commits that reach it. A process killed at any
// write keeps all of a commit or none of it, so an operation saved in one commit is all-or-none.
struct SaveCommitTest : GameTest {
    // The order of these three members matters: the file is opened inside the folder and then put
    // to use, and destruction runs backwards, so the store is closed before its folder goes.
    ScratchFolder folder{"save_commit"};
    SaveStore file{folder / "progress.db"};
    UseStore useFile{file};
    int commits = 0;

    SaveCommitTest() {
        Sprites::SetContentRoot(DEEPCAST_CONTENT_DIR);
        RegisterScenes(runtime);
        SaveStore::SetAfterWrite([this] { ++commits; });
    }
    // The hook is static and captures this fixture, so it must be cleared before the fixture dies;
    // a later write would otherwise count into a dead object.
    ~SaveCommitTest() override { SaveStore::SetAfterWrite(nullptr); }

    Scene& current() { return runtime.scene(); }
    template <typename T>
    T* FindComponent() {
        for (const auto& object : current().objects())
            if (T* component = object->GetComponent<T>()) return component;
        // ASSERT macros return nothing and so cannot be used in a function with a result; the
        // failure is recorded and null returned.
        ADD_FAILURE() << "no component of the kind asked for";
        return nullptr;
    }
    void Press(const std::string& name) {
        GameObject* object = FindObject(current(), name);
        ASSERT_TRUE(object && object->GetComponent<Button>()) << name;
        object->GetComponent<Button>()->Press();
    }
    // The keys whose saved values differ between two snapshots.
    static std::set<std::string> Changed(const std::vector<SaveStore::Entry>& before,
                                         const std::vector<SaveStore::Entry>& after) {
        // Entries are compared whole, so a new key and a new value both count as changed. Only the
        // later snapshot is walked: a deleted key is not reported.
        std::set<std::string> changed;
        for (const auto& entry : after)
            if (std::find(before.begin(), before.end(), entry) == before.end())
                changed.insert(entry.key);
        return changed;
    }
};

struct Operation {
    const char* name;
    std::function<void(SaveCommitTest&)> prepare;  // everything before the player's action
    std::function<void(SaveCommitTest&)> act;
    // A lower bound: the test looks for these keys among the changed ones and accepts others
    // beside them.
    std::set<std::string> keys;  // what the action must save
};

TEST_F(SaveCommitTest, EveryPlayerOperationIsOneCommit) {
    const auto openMenu = [](SaveCommitTest& t) {
        // Written before the scene opens, so that whatever loads the gold at the start finds 5000
        // to spend.
        t.file.SetInt("Gold", 5000);
        ASSERT_TRUE(t.runtime.OpenScene("GAME"));
        t.runtime.Step(kDt);
    };
    const auto openBattle = [openMenu](SaveCommitTest& t) {
        openMenu(t);
        t.Press("PlayButton");
        t.runtime.Step(kDt);
    };
    const std::vector<Operation> operations = {
        {"bought chest",
         openMenu,
         [](SaveCommitTest& t) { t.FindComponent<ChestManager>()->GoldBoxBuy(); },
         {"Gold"}},
        {"card upgrade with its quest",
         [openMenu](SaveCommitTest& t) {
             // Opening the card's panel belongs to the preparation, so anything it saves is not
             // counted against the upgrade.
             openMenu(t);
             t.Press("CardDetailsPanelButton0");
             t.runtime.Step(kDt);
         },
         [](SaveCommitTest& t) { t.Press("UpgradeHeroButton"); },
         {"Gold", "Angel_Damage", "Angel_Health", "Angel_UpgradeCost", "QuestProgress1"}},
        {"tower upgrade with its quest",
         openMenu,
         [](SaveCommitTest& t) {
             for (const auto& object : t.current().objects())
                 if (auto* tower = object->GetComponent<TowerController>())
                     if (tower->towerSO) tower->TowerMenuUpgrade();
         },
         {"Gold", "Length", "Tower_Health", "Tower_UpgradeCost", "QuestProgress2"}},
        {"quest claim",
         [openMenu](SaveCommitTest& t) {
             t.file.SetFloat("QuestProgress1", 1);
             openMenu(t);
         },
         [](SaveCommitTest&) { QuestContainer::onRewardClaimed.Raise(1); },
         {"Gold", "Quest1"}},
        {"kill with its quest",
         [openBattle](SaveCommitTest& t) {
             openBattle(t);
             // Waits at most 400 frames of 0.05 s, 20 s of game time, for an enemy to appear; if
             // none does, the action's own assertion fails.
             for (int frame = 0; frame < 400 && t.current().FindAllWithTag("Enemy").empty();
                  ++frame)
                 t.runtime.Step(kDt);
         },
         [](SaveCommitTest& t) {
             GameObject* enemy = t.current().FindWithTag("Enemy");
             ASSERT_TRUE(enemy);
             enemy->GetComponent<Enemy>()->HeroTakeDamage(INT_MAX);
         },
         {"totalKill", "QuestProgress0"}},
        {"win with its payout and arena quest",
         openBattle,
         [](SaveCommitTest& t) { t.FindComponent<EnemyTowerController>()->TakeDamage(INT_MAX); },
         {"Gold", "WaveIndex", "QuestProgress3"}},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        file.DeleteAll();
        operation.prepare(*this);
        const std::vector<SaveStore::Entry> before = file.Entries();
        // Zeroed last, because emptying the file and preparing the scene may commit too.
        commits = 0;
        operation.act(*this);
        EXPECT_EQ(commits, 1);
        const std::set<std::string> changed = Changed(before, file.Entries());
        for (const std::string& key : operation.keys) EXPECT_TRUE(changed.count(key)) << key;
    }
}

}  // namespace
