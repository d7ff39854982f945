#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Scripts/Extensions/BattlePause.h"
#include "Scripts/Wave/Wave.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/pool/ObjectPool.h"

class Enemy;
class EnemyTowerController;
class WaveUIManager;
namespace engine {
class Transform;
}

// The wave spawner: brings an arena's enemies into the battle, one per segment interval, group
// after group, with segmentDelay seconds between segments. It stands still while the hook is out,
// while the power-up choice is open and once the battle is won or lost; each of those pauses also
// sets the game speed back to normal.
class WaveManager : public engine::Component {
  public:
    static inline engine::Ref<WaveManager> instance;

    engine::Ref<EnemyTowerController> enemyTowerController;
    std::vector<Wave> waves;  // one per arena
    Wave currentWave;
    std::vector<engine::Ref<engine::Transform>> creatEnemyPosition;  // enemy spawn points
    engine::Ref<engine::Transform> enemyParent;
    engine::Ref<WaveUIManager> waveUI;
    float timer = 0;
    bool isTimerOn = false;
    int currentWaveIndex = 0;
    int currentSegmentIndex = 0;
    int currentEnemySubIndex = 0;  // template within the current group
    int currentEnemyIndex = 0;     // group within the segment
    int currentEnemyCount = 0;     // copies of the current template still to come
    const float segmentDelay = 5;
    bool onThrow = false;  // the pause flag

    // Starts the wave of arena `index`: configures the enemy tower and the first segment. An
    // index past the last arena replays the last one; a negative one plays the first.
    void StartWaves(int index);
    // The arena StartWaves plays for `index`, or -1 when there are no waves at all.
    int PlayableWaveIndex(int index) const;
    void OnThrowStartingCallBack();
    void OnThrowEndingCallBack();
    // Takes back a dead enemy it brought, at the end of the frame of its death.
    void ReleaseEnemy(Enemy& enemy);
    // Whether a started wave has brought all it will: its last segment is done.
    bool allSpawned() const {
        return started_ && !isTimerOn && currentSegmentIndex >= SegmentCount();
    }

  protected:
    void OnCreate() override;
    void OnUpdate() override;

  private:
    int SegmentCount() const { return static_cast<int>(currentWave.segments.size()); }
    void SetUpSegment();
    bool TrySpawnEnemy();
    void StartSegment();
    void ShowSegment(int number);

    // Enemies are reused, one pool per template of the wave, filled when the wave starts with
    // as many of each as the wave brings (at most kMostMadeAhead): a battle makes no enemy while
    // it is played, unless more of a kind stand at once. The ones made ahead wait under an
    // inactive holder, so each runs its creation steps when it enters the battle, as a newly
    // spawned one does; one that died waits inactive under enemyParent.
    using EnemyPool = engine::ObjectPool<engine::Ref<engine::GameObject>>;
    EnemyPool& PoolOf(const engine::Template& original);
    void FillPools();
    // An enemy of `original` at the spawn point `at`, alive and not yet given its level.
    engine::GameObject& TakeEnemy(const engine::Template& original, engine::Vec3 at);
    std::vector<std::pair<const engine::Template*, std::unique_ptr<EnemyPool>>> pools_;
    engine::Vec3 spawnAt_{};                     // where the pool's next new enemy starts
    engine::Ref<engine::GameObject> madeAhead_;  // the inactive holder

    bool started_ = false;  // StartWaves has set up a wave
    BattlePause pause_;
};
