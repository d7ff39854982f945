/*
 * Plays one arena's wave as a timed stream of enemies drawn from pools. StartWaves copies the
 * chosen wave into currentWave, fills the pools and starts the timer; OnUpdate then asks
 * TrySpawnEnemy for one enemy per interval and moves to the next segment when it answers false.
 * TakeEnemy marks each unit with its spawner and template, and ReleaseEnemy uses the template mark
 * to find the pool it returns to. Pools are keyed by the addresses of the templates inside
 * currentWave, so its segments must not be altered while those pools are in use.
 */
#include "Scripts/Wave/WaveManager.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Extensions/SingleInstance.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Wave/WaveUIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace {
// Logs `text` followed by `number`, put together on the stack: the segment lines come in the
// middle of a battle, which allocates nothing.
void LogNumbered(std::string_view text, int number) {
    // snprintf returns the length the whole line would have had, so the view is capped at 95
    // characters, the most the buffer holds beside its terminator. A longer line is logged cut
    // short.
    char line[96];
    const int length = std::snprintf(line, sizeof line, "%.*s%d", static_cast<int>(text.size()),
                                     text.data(), number);
    if (length < 0) return;
    engine::Log::Info(
        std::string_view(line, std::min(static_cast<std::size_t>(length), sizeof line - 1)));
}
}  // namespace

void WaveManager::OnCreate() {
    ClaimSingleInstance(instance, *this);
    pause_.Listen(
        scene(), [this] { OnThrowStartingCallBack(); }, [this] { OnThrowEndingCallBack(); });
}

void WaveManager::OnThrowStartingCallBack() {
    onThrow = true;
    engine::Time::setTimeScale(1);
    engine::Log::Info("Avtipn çalıştıTrue");
}

void WaveManager::OnThrowEndingCallBack() {
    onThrow = false;
    engine::Log::Info("Avtipn çalıştıFalse");
}

// With three waves, index 5 gives 2 and index -1 gives 0. The empty case has to leave first,
// because clamp needs an upper bound that is not below the lower one.
int WaveManager::PlayableWaveIndex(int index) const {
    if (waves.empty()) return -1;
    return std::clamp(index, 0, static_cast<int>(waves.size()) - 1);
}

void WaveManager::StartWaves(int index) {
    const int arena = PlayableWaveIndex(index);
    if (arena < 0) {
        engine::Log::Error("There are no waves; the battle brings no enemies");
        return;
    }
    // Past the last arena every arena has been won; a negative index can only be a damaged save.
    if (arena != index) {
        const std::string line = "There is no wave for arena " + std::to_string(index) +
                                 "; arena " + std::to_string(arena) + " is played";
        if (index < 0)
            engine::Log::Warning(line);
        else
            engine::Log::Info(line);
    }
    currentSegmentIndex = 0;
    currentWaveIndex = arena;
    currentEnemyIndex = 0;
    const Wave& wave = waves[static_cast<std::size_t>(arena)];
    if (enemyTowerController) {
        enemyTowerController->towerSO = wave.waveTower;
        enemyTowerController->TowerInfoUpdate();
    }
    // The copy comes before FillPools, which counts the templates of currentWave and keeps their
    // addresses as pool keys.
    currentWave = wave;
    FillPools();
    started_ = true;
    isTimerOn = true;
    SetUpSegment();
    ShowSegment(1);
}

// The end check stands before the pause check, so a wave without segments stops its timer on the
// first update even during a pause. While paused the timer keeps the part of the interval already
// run. The end of a segment is noticed one interval after its last enemy: three enemies at 2
// seconds enter at about 2, 4 and 6, and the segment ends at about 8.
void WaveManager::OnUpdate() {
    if (!isTimerOn) return;
    if (currentSegmentIndex >= SegmentCount()) {
        isTimerOn = false;
        return;
    }
    if (onThrow) return;
    timer += engine::Time::deltaTime();
    if (timer < currentWave.segments[static_cast<std::size_t>(currentSegmentIndex)].segmetDuration)
        return;
    if (TrySpawnEnemy()) {
        timer = 0;  // the time beyond the interval is dropped
        return;
    }
    ++currentSegmentIndex;
    LogNumbered("Moving to next segment. Current Index: ", currentSegmentIndex);
    if (currentSegmentIndex < SegmentCount()) {
        ShowSegment(currentSegmentIndex + 1);
        // With the timer off, updates count nothing during the gap; StartSegment turns it on again
        // from zero. The label already shows the coming segment.
        isTimerOn = false;
        ScheduleCall(segmentDelay, [this] { StartSegment(); });
        return;
    }
    engine::Log::Info("All segments in the wave completed.");
    engine::Log::Info("All waves completed.");
    isTimerOn = false;
}

// Rewinds to the first template of the first group. It must run after currentSegmentIndex has
// changed, as it reads the copy count from that segment.
void WaveManager::SetUpSegment() {
    currentEnemySubIndex = 0;
    currentEnemyIndex = 0;
    if (currentSegmentIndex >= SegmentCount()) return;
    const WaveSegmet& segment = currentWave.segments[static_cast<std::size_t>(currentSegmentIndex)];
    if (segment.segmentEnemys.empty()) {
        engine::Log::Error("No enemies defined in the current segment.");
        return;
    }
    currentEnemyCount = segment.segmentEnemys.front().enemyCount;
    LogNumbered("Setting up next segment. Enemy Count: ", currentEnemyCount);
}

// Brings the next enemy, or returns false, which makes OnUpdate leave the segment. Copies of one
// template come first, then the group's next template, then the next group. A group with templates
// A and B and enemyCount 2 gives A, A, B, B; the call after that moves on to the next group, or
// returns false if there is none.
bool WaveManager::TrySpawnEnemy() {
    const auto& groups =
        currentWave.segments[static_cast<std::size_t>(currentSegmentIndex)].segmentEnemys;
    const int groupCount = static_cast<int>(groups.size());
    if (groups.empty()) return false;
    auto templatesOf = [&](int group) {
        return static_cast<int>(groups[static_cast<std::size_t>(group)].enemy.size());
    };
    if (currentEnemyCount <= 0) {
        ++currentEnemySubIndex;
        if (currentEnemySubIndex >= templatesOf(currentEnemyIndex)) {
            currentEnemySubIndex = 0;
            ++currentEnemyIndex;
            if (currentEnemyIndex >= groupCount) return false;
        }
        currentEnemyCount = groups[static_cast<std::size_t>(currentEnemyIndex)].enemyCount;
    }
    if (currentEnemyIndex >= groupCount || currentEnemySubIndex >= templatesOf(currentEnemyIndex)) {
        engine::Log::Error("Index out of range error.");
        return false;
    }
    if (creatEnemyPosition.empty()) {
        engine::Log::Error("The battle has no enemy spawn point; no enemy enters");
        return false;
    }
    const WaveSegmentEnemyManage& group = groups[static_cast<std::size_t>(currentEnemyIndex)];
    const auto& point = creatEnemyPosition[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(creatEnemyPosition.size())))];
    // An empty entry in the spawn point list places the enemy at the origin.
    const engine::Vec3 at = point ? point->position() : engine::Vec3{};
    // Held by reference because its address selects the pool; a local copy would have another
    // address and match none.
    const engine::Template& original = group.enemy[static_cast<std::size_t>(currentEnemySubIndex)];
    // A missing template still counts as this copy, so the segment keeps its rhythm.
    if (original) {
        engine::GameObject& spawned = TakeEnemy(original, at);
        if (Enemy* enemy = spawned.GetComponent<Enemy>())
            enemy->Initialize(group.enemyLevel);
        else
            engine::Log::Error(spawned.name() + " is no enemy unit");
    } else {
        engine::Log::Error("An enemy group of the wave has an empty template");
    }
    --currentEnemyCount;
    return true;
}

void WaveManager::StartSegment() {
    timer = 0;
    isTimerOn = true;
    LogNumbered("Starting next segment. Current Index: ", currentSegmentIndex);
    SetUpSegment();
}

void WaveManager::ShowSegment(int number) {
    if (!waveUI || !waveUI->waveSegmentText) return;
    waveUI->waveSegmentText->setText("Wave " + std::to_string(number) + " / " +
                                     std::to_string(SegmentCount()));
}

namespace {
constexpr int kMostMadeAhead = 20;
// Turned half round about the vertical axis, the enemies face the heroes.
const engine::Quat kFacingHeroes = engine::Quat::Euler(0, 180, 0);
}  // namespace

// Finds the pool by the template's address, not its content, so the same enemy listed in two
// groups has two pools. Each pool sits behind a unique_ptr, so a returned reference stays good
// when pools_ grows.
WaveManager::EnemyPool& WaveManager::PoolOf(const engine::Template& original) {
    for (auto& [made, pool] : pools_)
        if (made == &original) return *pool;
    auto pool = std::make_unique<EnemyPool>(EnemyPool::Actions{
        .create =
            [this, &original] {
                // Units made later in the battle also start under the inactive holder, so
                // TakeEnemy handles them just like those made ahead.
                engine::Transform* parent =
                    madeAhead_ ? &madeAhead_->transform() : enemyParent.get();
                return engine::Ref<engine::GameObject>(
                    scene().Spawn(original, spawnAt_, kFacingHeroes, parent));
            },
        .onGet = {},
        .onRelease = [](engine::Ref<engine::GameObject>& unit) { unit->SetActive(false); },
        .onDestroy = {}});
    pools_.emplace_back(&original, std::move(pool));
    return *pools_.back().second;
}

// Drops the previous wave's pools and holder, then makes this wave's enemies in advance. Needs
// currentWave to be set already.
void WaveManager::FillPools() {
    pools_.clear();
    if (madeAhead_) engine::Destroy(*madeAhead_);
    madeAhead_ = scene().CreateObject("EnemiesMadeAhead", &transform());
    // Switched off before anything is spawned under it, or the units would become active while
    // they are being made.
    madeAhead_->SetActive(false);
    spawnAt_ = !creatEnemyPosition.empty() && creatEnemyPosition[0]
                   ? creatEnemyPosition[0]->position()
                   : engine::Vec3{};
    // How many of each template the wave brings: each group brings enemyCount of each of its
    // templates.
    std::vector<std::pair<const engine::Template*, int>> counts;
    for (const WaveSegmet& segment : currentWave.segments)
        for (const WaveSegmentEnemyManage& group : segment.segmentEnemys)
            for (const engine::Template& original : group.enemy) {
                if (!original) continue;
                auto found = std::find_if(counts.begin(), counts.end(),
                                          [&](const auto& c) { return c.first == &original; });
                if (found == counts.end()) found = counts.insert(counts.end(), {&original, 0});
                found->second += std::max(group.enemyCount, 0);
            }
    // Room under the enemies' parent for all of them, so taking them there grows nothing.
    int ahead = 0;
    // Each template adds at most 20: counts of 30 and 5 reserve room for 25.
    for (const auto& entry : counts) ahead += std::min(entry.second, kMostMadeAhead);
    if (enemyParent) enemyParent->ReserveChildren(enemyParent->childCount() + ahead);
    std::vector<engine::Ref<engine::GameObject>> made;
    for (const auto& [original, count] : counts) {
        EnemyPool& pool = PoolOf(*original);
        // All units are taken before one is given back. Releasing inside this loop would let Get
        // hand out the same unit again instead of making another.
        for (int i = 0; i < std::min(count, kMostMadeAhead); ++i) made.push_back(pool.Get());
        // Back in reverse, so they come out in the order they were made, named as enemies made
        // one by one would be.
        for (auto unit = made.rbegin(); unit != made.rend(); ++unit) pool.Release(*unit);
        made.clear();
    }
}

// Takes a unit from the pool and puts it into the battle. Position, rotation and parent are set
// before SetActive, so the unit is already in place when it becomes active.
engine::GameObject& WaveManager::TakeEnemy(const engine::Template& original, engine::Vec3 at) {
    // Set before Get, since the pool's create step reads it if no idle unit is left.
    spawnAt_ = at;
    engine::GameObject& unit = *PoolOf(original).Get();
    if (!unit.activeInHierarchy()) {  // waiting in the pool
        unit.transform().setPosition(at);
        unit.transform().setRotation(kFacingHeroes);
        // A unit that died earlier already waits under enemyParent, so only those from the holder
        // need to move.
        if (unit.transform().parent() != enemyParent.get())
            unit.transform().SetParent(enemyParent.get());
        unit.SetActive(true);
    }
    if (Enemy* enemy = unit.GetComponent<Enemy>()) {
        enemy->Respawn();
        // These two marks tie the enemy to this spawner and to its pool; ReleaseEnemy compares
        // spawnedFrom with the pool keys.
        enemy->spawnedBy = *this;
        enemy->spawnedFrom = &original;
    }
    return unit;
}

void WaveManager::ReleaseEnemy(Enemy& enemy) {
    for (auto& [made, pool] : pools_)
        if (made == enemy.spawnedFrom) {
            pool->Release(enemy.gameObject());
            return;
        }
    engine::Destroy(enemy.gameObject());  // a wave started since: its pools are gone
}
