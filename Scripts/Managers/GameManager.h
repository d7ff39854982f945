#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

class Hook;
class UpgradeSelectManager;
namespace engine {
class GameObject;
class Slider;
class Transform;
}  // namespace engine

// The battle director: turns each catch into hero units, fills the power-up bar with every enemy
// death, keeps the battle's kill count, the arenas' win rewards and ground sets, and toggles the
// game speed.
class GameManager : public engine::Component {
  public:
    // Templates for the catch names "Angel", "Range Angel", "Angel Man" and "Ice Golem".
    std::vector<engine::Template> allHeroes;
    std::vector<engine::Ref<engine::Transform>> creatHeroPosition;  // hero spawn points
    engine::Ref<engine::Transform> heroParent;
    engine::Ref<Hook> hook;
    engine::Ref<UpgradeSelectManager> upgradeSelectManager;  // a full bar opens its panel
    engine::Ref<engine::Slider> powerUpSlider;
    // The bar's thresholds, one per stage; the last one stays once the list is used up.
    std::vector<int> powerUpLevel;
    int powerUpIndex = 0;
    std::vector<int> arenaWinReward;  // gold for a win, by the saved "WaveIndex"
    // Enemy units killed in the current battle; 0 from the director's first frame.
    static inline int enemyCount = 0;
    std::vector<engine::Ref<engine::GameObject>> arenaTileset;

    // One hero unit per token of the last catch, each at a spawn point of its own draw.
    void CreatHeroes();
    // Normal speed to double and back.
    void GameSpeedController();
    void PowerUpSliderUpdate(engine::Vec2 createPosition);
    void PowerUpReset();
    // The ground set of arena `index`; null (with an error line) when there is none.
    engine::GameObject* GetArenaTileset(int index) const;

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    // The threshold of stage `index`, the last one past the end of the list.
    float Threshold(int index) const;

    engine::Subscription throwEnding_;
    engine::Subscription dead_;
};
