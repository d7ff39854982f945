#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Enemy/EnemyType/MeleeEnemy.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "Scripts/Wave/WaveManager.h"
#include "Scripts/Wave/WaveUIManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"

using namespace engine;
using game_test::GameTest;

namespace {

// A frame time that sums exactly in binary, so intervals end on the frame they should.
constexpr float kDt = 0.0625f;

struct Spawn {
    std::string name;
    double time;
};

// A spawner with one spawn point, an enemy tower and its labels, whose templates record what
// they spawn and when.
struct WaveTest : GameTest {
    LogCapture log;
    std::shared_ptr<std::vector<Spawn>> spawns = std::make_shared<std::vector<Spawn>>();
    EnemyConfig level = [] {
        auto so = std::make_shared<EnemySO>();
        so->enemyName = "Skeleton";
        so->maxHealth = 100;
        so->enemyLevel = 2;
        return so;
    }();
    Text* segmentLabel = nullptr;
    EnemyTowerController* enemyTower = nullptr;
    GameObject* enemyParent = nullptr;

    WaveTest() { Time::setTimeScale(1); }
    ~WaveTest() override { Time::setTimeScale(1); }

    // Notes when its enemy enters the battle, made then or taken from the spawner's pool.
    struct EntryNote : Component {
        std::shared_ptr<std::vector<Spawn>> spawns;
        void OnEnable() override { spawns->push_back({gameObject().name(), Time::time()}); }
    };

    // An enemy that stands still (no target layer) and notes its spawn.
    Template Enemy(const std::string& name) {
        return [name, spawns = spawns](GameObject& root) {
            root.setName(name);
            root.setTag("Enemy");
            root.AddComponent<MeleeEnemy>();
            root.AddComponent<EntryNote>().spawns = spawns;
        };
    }

    WaveSegmentEnemyManage Group(std::vector<std::string> names, int count) {
        WaveSegmentEnemyManage group;
        for (const std::string& name : names) group.enemy.push_back(Enemy(name));
        group.enemyLevel = level;
        group.enemyCount = count;
        return group;
    }

    static Wave MakeWave(std::vector<WaveSegmet> segments, int towerHealth = 300) {
        auto tower = std::make_shared<TowerSO>();
        tower->maxHealth = towerHealth;
        return {"Test", tower, std::move(segments)};
    }

    WaveManager& MakeSpawner(std::vector<Wave> waves) {
        Scene::Batch batch(scene);
        GameObject& towerObject = scene.CreateObject("EnemyTower");
        scene.CreateObject("EnemyTowerHealthBar", &towerObject.transform()).AddComponent<Slider>();
        enemyTower = &towerObject.AddComponent<EnemyTowerController>();
        enemyTower->healthText = MakeLabel("EnemyTowerHealthText");
        GameObject& point = scene.CreateObject("EnemySpawnPoint");
        point.transform().setPosition({5, 2, 0});
        enemyParent = &scene.CreateObject("EnemyParent");
        auto& ui = scene.CreateObject("WaveUI").AddComponent<WaveUIManager>();
        segmentLabel = &MakeLabel("WaveSegmentText");
        ui.waveSegmentText = *segmentLabel;
        auto& spawner = scene.CreateObject("WaveManager").AddComponent<WaveManager>();
        spawner.enemyTowerController = *enemyTower;
        spawner.waves = std::move(waves);
        spawner.creatEnemyPosition = {point.transform()};
        spawner.enemyParent = enemyParent->transform();
        spawner.waveUI = ui;
        return spawner;
    }

    // Starts `wave` as arena 0 after the scene's first frame, as Play does.
    WaveManager& Start(Wave wave) {
        WaveManager& spawner = MakeSpawner({std::move(wave)});
        runtime.StepFrames(1, kDt);
        spawner.StartWaves(0);
        return spawner;
    }

    std::string Order() const {
        std::string order;
        for (const Spawn& spawn : *spawns) order += spawn.name;
        return order;
    }
};

TEST_F(WaveTest, TemplatesSpawnCountTimesEachOnePerIntervalThenTheWaveEnds) {
    Start(MakeWave({{2, {Group({"A", "B"}, 3)}}}));
    const double start = Time::time();
    Run(13.9f, kDt);
    ASSERT_EQ(Order(), "AAABBB");
    for (std::size_t i = 0; i < spawns->size(); ++i)
        EXPECT_NEAR((*spawns)[i].time - start, 2.0 * static_cast<double>(i + 1), kDt * 1.5)
            << "spawn " << i;
    EXPECT_FALSE(log.Contains("All waves completed."));
    Run(0.2f, kDt);  // one interval after the last spawn the segment is found exhausted
    EXPECT_TRUE(log.Contains("All segments in the wave completed."));
    EXPECT_TRUE(log.Contains("All waves completed."));
    EXPECT_EQ(segmentLabel->text(), "Wave 1 / 1");
    Run(10, kDt);
    EXPECT_EQ(spawns->size(), 6u);
}

TEST_F(WaveTest, GroupsSpawnInOrderAndEachEnemyGetsItsGroupsLevelFacingTheHeroes) {
    Start(MakeWave({{1, {Group({"A"}, 2), Group({"B", "C"}, 1)}}}));
    Run(4.1f, kDt);
    EXPECT_EQ(Order(), "AABC");
    ASSERT_EQ(enemyParent->transform().children().size(), 4u);
    for (Transform* child : enemyParent->transform().children()) {
        auto* enemy = child->gameObject().GetComponent<MeleeEnemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->enemySO, level);
        EXPECT_EQ(enemy->health, level->GetEnemyHealth());
        EXPECT_NEAR(child->position().x, 5, 1e-4);
        EXPECT_NEAR(child->rotation().EulerAngles().y, 180, 1e-3);
    }
}

TEST_F(WaveTest, SegmentsAreFiveSecondsApartAndTheLabelCountsThem) {
    Start(MakeWave({{1, {Group({"A"}, 1)}}, {2, {Group({"B"}, 1)}}}));
    const double start = Time::time();
    EXPECT_EQ(segmentLabel->text(), "Wave 1 / 2");
    Run(1.9f, kDt);  // A at 1 s, the segment found exhausted at 2 s
    EXPECT_EQ(segmentLabel->text(), "Wave 1 / 2");
    Run(0.2f, kDt);
    EXPECT_EQ(segmentLabel->text(), "Wave 2 / 2");
    Run(10, kDt);
    ASSERT_EQ(Order(), "AB");
    // The second segment starts 5 s after the first is exhausted; its first spawn is one
    // interval later.
    EXPECT_NEAR((*spawns)[1].time - start, 2 + 5 + 2, kDt * 2);
    EXPECT_TRUE(log.Contains("Starting next segment. Current Index: 1"));
}

TEST_F(WaveTest, APauseFreezesOnlyTheSpawnTimer) {
    WaveManager& spawner = Start(MakeWave({{4, {Group({"A"}, 2)}}, {4, {Group({"B"}, 1)}}}));
    const double start = Time::time();
    Run(1, kDt);
    Hook::onThrowStarting.Raise();
    Run(10, kDt);
    EXPECT_TRUE(spawns->empty());
    Hook::onThrowEnding.Raise();
    Run(3.1f, kDt);  // the second elapsed before the throw still counts
    ASSERT_EQ(spawns->size(), 1u);
    EXPECT_NEAR((*spawns)[0].time - start, 14, kDt * 2);

    // A segment start scheduled before a pause still comes on time; the segment then waits.
    Run(8, kDt);  // A again at 18 s, the segment exhausted at 22 s
    ASSERT_FALSE(spawner.isTimerOn);
    UpgradeSelectManager::onPowerUpPanelOpened.Raise();
    Run(6, kDt);
    EXPECT_TRUE(spawner.isTimerOn);
    EXPECT_EQ(Order(), "AA");
    UpgradeSelectManager::onPowerUpPanelClosed.Raise();
    Run(4.1f, kDt);
    EXPECT_EQ(Order(), "AAB");
}

TEST_F(WaveTest, AKilledEnemyGoesBackAtTheEndOfItsFrameAndComesBackAsTheNextOfItsKind) {
    Start(MakeWave({{1, {Group({"A"}, 3)}}}));
    const std::size_t objects = scene.objects().size();
    Run(1.05f, kDt);
    ASSERT_EQ(Order(), "A");
    GameObject& first = enemyParent->transform().children().front()->gameObject();
    auto& enemy = *first.GetComponent<MeleeEnemy>();
    int deaths = 0;
    Subscription heard = Enemy::onDead.Subscribe([&](Vec2) { ++deaths; });
    const int kills = GameManager::enemyCount;

    // The death steps as ever; the enemy stays in the battle until the frame ends.
    enemy.HeroTakeDamage(enemy.health);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(GameManager::enemyCount, kills + 1);
    EXPECT_TRUE(log.Contains("enemy öldü"));
    EXPECT_TRUE(first.activeInHierarchy());
    runtime.Step(kDt);
    EXPECT_FALSE(first.activeInHierarchy());

    // The next A is the same object, alive at its level's health; the battle made nothing.
    Run(1, kDt);
    ASSERT_EQ(Order(), "AA");
    EXPECT_TRUE(first.activeInHierarchy());
    EXPECT_FALSE(enemy.isDead());
    EXPECT_EQ(enemy.health, level->GetEnemyHealth());
    EXPECT_NEAR(first.transform().position().x, 5, 1e-4);
    Run(1, kDt);
    EXPECT_EQ(Order(), "AAA");
    EXPECT_EQ(scene.objects().size(), objects);
}

TEST_F(WaveTest, EveryPauseSignalSetsNormalSpeedAndEveryResumeClearsTheFlag) {
    WaveManager& spawner = Start(MakeWave({{1, {Group({"A"}, 1)}}}));
    struct Case {
        const char* name;
        std::function<void()> raise;
        bool pauses;
    };
    const Case cases[] = {
        {"onThrowStarting", [] { Hook::onThrowStarting.Raise(); }, true},
        {"onThrowEnding", [] { Hook::onThrowEnding.Raise(); }, false},
        {"onPowerUpPanelOpened", [] { UpgradeSelectManager::onPowerUpPanelOpened.Raise(); }, true},
        {"onPowerUpPanelClosed", [] { UpgradeSelectManager::onPowerUpPanelClosed.Raise(); }, false},
        {"onGameLose", [this] { game_test::EndBattle(scene, BattleResult::Lost); }, true},
        // The battle is over already: the win signal alone, as a late listener would hear it.
        {"onGameWin", [] { EnemyTowerController::onGameWin.Raise(); }, true},
    };
    // A flag, not a count: two pauses are undone by one resume.
    Hook::onThrowStarting.Raise();
    UpgradeSelectManager::onPowerUpPanelOpened.Raise();
    Hook::onThrowEnding.Raise();
    EXPECT_FALSE(spawner.onThrow);
    for (const Case& c : cases) {  // the falls last: after a fall nothing resumes
        SCOPED_TRACE(c.name);
        spawner.onThrow = !c.pauses;
        Time::setTimeScale(2);
        c.raise();
        EXPECT_EQ(spawner.onThrow, c.pauses);
        EXPECT_EQ(Time::timeScale(), c.pauses ? 1 : 2);
        EXPECT_TRUE(log.Contains(c.pauses ? "Avtipn çalıştıTrue" : "Avtipn çalıştıFalse"));
    }
    Hook::onThrowEnding.Raise();
    UpgradeSelectManager::onPowerUpPanelClosed.Raise();
    EXPECT_TRUE(spawner.onThrow);
}

TEST_F(WaveTest, EmptySegmentsAndGroupsEndTheirSegmentWithTheirLogLines) {
    WaveSegmentEnemyManage noTemplates = Group({}, 2);
    Start(MakeWave({{1, {}}, {1, {noTemplates, Group({"B"}, 1)}}, {1, {Group({"C"}, 1)}}}));
    EXPECT_TRUE(log.Contains("No enemies defined in the current segment."));
    Run(1.1f, kDt);
    EXPECT_EQ(segmentLabel->text(), "Wave 2 / 3");
    Run(6.1f, kDt);
    EXPECT_TRUE(log.Contains("Index out of range error."));
    EXPECT_EQ(segmentLabel->text(), "Wave 3 / 3");  // the group after the empty one is skipped
    Run(7, kDt);
    EXPECT_EQ(Order(), "C");
}

TEST_F(WaveTest, StartConfiguresTheEnemyTowerAndAnArenaPastTheLastReplaysIt) {
    std::vector<Wave> waves;
    for (int health : {300, 400, 500}) waves.push_back(MakeWave({{1, {Group({"A"}, 1)}}}, health));
    WaveManager& spawner = MakeSpawner(std::move(waves));
    runtime.StepFrames(1, kDt);
    struct Case {
        int index, arena, health;
    };
    for (const Case& c : {Case{1, 1, 400}, Case{3, 2, 500}, Case{1000, 2, 500}, Case{-4, 0, 300}}) {
        SCOPED_TRACE(c.index);
        spawner.StartWaves(c.index);
        EXPECT_EQ(spawner.currentWaveIndex, c.arena);
        EXPECT_EQ(enemyTower->health, c.health);
        EXPECT_EQ(enemyTower->healthText->text(), std::to_string(c.health));
    }
    EXPECT_TRUE(log.Contains("There is no wave for arena 3; arena 2 is played"));

    spawner.waves.clear();
    spawner.StartWaves(0);
    EXPECT_TRUE(log.Contains("There are no waves; the battle brings no enemies"));
}

TEST_F(WaveTest, ASecondSpawnerRemovesItselfAndTheFirstStaysTheInstance) {
    WaveManager& first = MakeSpawner({});
    scene.CreateObject("SecondWaveManager").AddComponent<WaveManager>();
    EXPECT_EQ(WaveManager::instance.get(), &first);
    runtime.StepFrames(1, kDt);
    EXPECT_EQ(WaveManager::instance.get(), &first);
    for (const auto& object : scene.objects()) EXPECT_NE(object->name(), "SecondWaveManager");
}

}  // namespace
