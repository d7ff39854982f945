#pragma once

#include <vector>

#include "Scripts/Wave/Wave.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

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

  protected:
    void OnCreate() override;
    void OnUpdate() override;

  private:
    int SegmentCount() const { return static_cast<int>(currentWave.segments.size()); }
    void SetUpSegment();
    bool TrySpawnEnemy();
    void StartSegment();
    void ShowSegment(int number);

    engine::Subscription throwStarting_, throwEnding_, panelOpened_, panelClosed_, gameLose_,
        gameWin_;
};
