#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/pool/ObjectPool.h"

// The default gold the result panels pay for every enemy killed.
inline constexpr int kDefaultKillBonusGold = 5;

class Hero;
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
    std::vector<int> arenaWinReward;            // gold for a win, by the saved "WaveIndex"
    int killBonusGold = kDefaultKillBonusGold;  // gold for each kill, won or lost
    // Enemy units killed in the current battle; 0 from the director's first frame.
    static inline int enemyCount = 0;
    std::vector<engine::Ref<engine::GameObject>> arenaTileset;
    // The tokens of each catch name that swim in the field, in the order of allHeroes: one throw
    // brings at most that many units of a kind. Sizes the pools made before the battle.
    std::array<int, 4> heroTokensInField{};

    // The index in allHeroes of a catch name; 4, one past the last, for any other name.
    static std::size_t KindOf(std::string_view catchName);

    // One hero unit per token of the last catch, each at a spawn point of its own draw. A dead
    // unit of the same template is spawned again when there is one, so a warm battle spawns
    // without making objects.
    void CreatHeroes();
    // Takes back a dead unit that CreatHeroes spawned: it waits, inactive, to be spawned again.
    void ReleaseHero(Hero& hero);
    // Normal speed to double and back.
    void GameSpeedController();
    void PowerUpSliderUpdate(engine::Vec2 createPosition);
    void PowerUpReset();
    // The ground set of arena `index`; null (with an error line) when there is none.
    engine::GameObject* GetArenaTileset(int index) const;

  protected:
    void OnCreate() override;
    void OnStart() override;
    // Ends as lost a battle that can no longer end by itself (see Stranded).
    void OnUpdate() override;

  private:
    // The threshold of stage `index`, the last one past the end of the list.
    float Threshold(int index) const;
    using HeroPool = engine::ObjectPool<engine::Ref<engine::GameObject>>;
    HeroPool& PoolOf(std::size_t kind);
    // A unit of template `kind` at `at`, from that template's pool.
    void SpawnHero(std::size_t kind, engine::Vec3 at);
    // Fills the pools before play, so catching does not make objects (see the .cpp for how many).
    void WarmHeroPools();
    // A fallen tower ends the battle: a power-up choice would only cover the result panel, so an
    // open one closes and none waiting opens.
    void EndBattle();
    // Whether the battle is under way but nothing can reach either tower again: the waves have
    // all come, the hook is in, no power-up choice is open or waiting (one waits only behind an
    // open one), the tokens do not pay the next throw nor the gold the token purchase, and no
    // unit is alive on the lane. The cheap conditions come first, so the lane is only looked
    // over near the end of a battle the player cannot pay on.
    bool Stranded() const;

    std::array<std::optional<HeroPool>, 4> heroPools_;  // by catch name, made on first use
    engine::Vec3 spawnAt_{};                            // where the pool's next new unit starts

    engine::Subscription throwEnding_;
    engine::Subscription dead_;
    engine::Subscription gameWin_;
    engine::Subscription gameLose_;
};
