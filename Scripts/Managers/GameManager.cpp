#include "Scripts/Managers/GameManager.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "Scripts/Data/DataManager.h"
#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Extensions/BattleState.h"
#include "Scripts/Extensions/BattleUnit.h"
#include "Scripts/Hero/Hero.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "Scripts/Wave/WaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"

namespace {
// The catch names, in the order of allHeroes.
constexpr std::array<std::string_view, 4> kCatchNames{"Angel", "Range Angel", "Angel Man",
                                                      "Ice Golem"};

// The pools are filled before play with, for each kind, the catch of this many throws at the
// hook's capacity (no more of a kind than the field holds): the throw under way and the one before
// it, whose units are still fighting. A battle that keeps more alive makes the rest as they come.
constexpr int kThrowsOnTheLane = 2;
}  // namespace

std::size_t GameManager::KindOf(std::string_view catchName) {
    return static_cast<std::size_t>(std::find(kCatchNames.begin(), kCatchNames.end(), catchName) -
                                    kCatchNames.begin());
}

void GameManager::OnCreate() {
    throwEnding_ = Hook::onThrowEnding.Subscribe([this] { CreatHeroes(); });
    dead_ = Enemy::onDead.Subscribe([this](engine::Vec2 at) { PowerUpSliderUpdate(at); });
    gameWin_ = EnemyTowerController::onGameWin.Subscribe([this] { EndBattle(); });
    gameLose_ = TowerController::onGameLose.Subscribe([this] { EndBattle(); });
}

void GameManager::EndBattle() {
    if (upgradeSelectManager) upgradeSelectManager->EndChoices();
}

namespace {
// Whether a unit under `parent` is alive on the lane; the dead ones wait there inactive.
bool AnyUnitAlive(const engine::Transform& parent) {
    for (const engine::Transform* child : parent.children()) {
        const engine::GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        const auto* unit = object.GetComponent<BattleUnit>();
        if (unit && !unit->isDead()) return true;
    }
    return false;
}
}  // namespace

bool GameManager::Stranded() const {
    const BattleState& battle = BattleState::Of(scene());
    if (battle.over() || battle.throwUnderWay || battle.choiceOpen) return false;
    const WaveManager* waves = WaveManager::instance.get();
    if (!waves || !waves->allSpawned()) return false;
    const HookManager* stats = HookManager::instance.get();
    if (!stats || stats->token >= Hook::NextThrowPrice()) return false;
    if (DataManager::instance && DataManager::instance->gold >= kBuyTokenGold) return false;
    // Without its parents the lane cannot be looked over, and is taken as still fighting.
    if (!heroParent || !waves->enemyParent) return false;
    return !AnyUnitAlive(*heroParent) && !AnyUnitAlive(*waves->enemyParent);
}

void GameManager::OnUpdate() {
    if (!Stranded() || !BattleState::Of(scene()).End(BattleResult::Lost)) return;
    engine::Log::Warning("The lane is empty and nothing can be thrown; the battle is lost");
    TowerController::onGameLose.Raise();
}

void GameManager::OnStart() {
    enemyCount = 0;
    WarmHeroPools();
    if (!powerUpSlider) return;
    powerUpSlider->setValue(0);
    powerUpSlider->maxValue = Threshold(powerUpIndex);
}

float GameManager::Threshold(int index) const {
    if (powerUpLevel.empty()) return 1;
    const int last = static_cast<int>(powerUpLevel.size()) - 1;
    return static_cast<float>(powerUpLevel[static_cast<std::size_t>(std::clamp(index, 0, last))]);
}

void GameManager::CreatHeroes() {
    // A throw that ends after the battle has brings nobody onto the lane.
    if (!hook || BattleState::Of(scene()).over()) return;
    for (const engine::Ref<HookedHero>& token : hook->hookedHero) {
        if (!token) continue;
        const std::size_t kind = KindOf(token->type.name);
        if (kind == kCatchNames.size()) continue;
        if (kind >= allHeroes.size() || !allHeroes[kind]) {
            engine::Log::Error("There is no hero template for " + token->type.name);
            continue;
        }
        if (creatHeroPosition.empty()) {
            engine::Log::Error("The battle has no hero spawn point; no hero enters");
            return;
        }
        const auto& point = creatHeroPosition[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(creatHeroPosition.size())))];
        SpawnHero(kind, point ? point->position() : engine::Vec3{});
    }
}

GameManager::HeroPool& GameManager::PoolOf(std::size_t kind) {
    static_assert(std::tuple_size_v<decltype(heroPools_)> == kCatchNames.size());
    std::optional<HeroPool>& pool = heroPools_[kind];
    if (!pool)
        pool.emplace(HeroPool::Actions{
            .create =
                [this, kind] {
                    return engine::Ref<engine::GameObject>(scene().Spawn(
                        allHeroes[kind], spawnAt_, engine::Quat::Identity(), heroParent.get()));
                },
            .onGet = {},
            .onRelease = [](engine::Ref<engine::GameObject>& unit) { unit->SetActive(false); },
            .onDestroy = {}});
    return *pool;
}

void GameManager::WarmHeroPools() {
    const int capacity = HookManager::instance ? HookManager::instance->hookStrength : 0;
    spawnAt_ = !creatHeroPosition.empty() && creatHeroPosition[0] ? creatHeroPosition[0]->position()
                                                                  : engine::Vec3{};
    std::vector<engine::Ref<engine::GameObject>> made;
    for (std::size_t kind = 0; kind < std::min(allHeroes.size(), kCatchNames.size()); ++kind) {
        if (!allHeroes[kind]) continue;
        const int units = kThrowsOnTheLane * std::clamp(heroTokensInField[kind], 0, capacity);
        HeroPool& pool = PoolOf(kind);
        for (int i = 0; i < units; ++i) made.push_back(pool.Get());
        for (engine::Ref<engine::GameObject>& unit : made) pool.Release(unit);
        made.clear();
    }
}

void GameManager::SpawnHero(std::size_t kind, engine::Vec3 at) {
    spawnAt_ = at;
    engine::GameObject& unit = *PoolOf(kind).Get();
    Hero* hero = unit.GetComponent<Hero>();
    if (!unit.activeSelf()) {  // waiting in the pool
        unit.transform().setPosition(at);
        unit.transform().setRotation(engine::Quat::Identity());
        unit.SetActive(true);
        // One that fought before is reset. One made before play has not had its first frame, where
        // it sets itself up as a new unit does.
        if (hero && hero->spawnedBy) hero->Respawn();
    }
    if (hero) {
        hero->spawnedBy = *this;
        hero->spawnedKind = kind;
    }
}

void GameManager::ReleaseHero(Hero& hero) {
    if (hero.spawnedKind < heroPools_.size() && heroPools_[hero.spawnedKind])
        heroPools_[hero.spawnedKind]->Release(hero.gameObject());
    else
        engine::Destroy(hero.gameObject());
}

void GameManager::GameSpeedController() {
    engine::Time::setTimeScale(engine::Time::timeScale() == 1 ? 2 : 1);
}

void GameManager::PowerUpSliderUpdate(engine::Vec2) {
    if (!powerUpSlider) return;
    powerUpSlider->setValue(powerUpSlider->value() + 1);
    if (powerUpSlider->value() < powerUpSlider->maxValue) return;
    // Past the last threshold the bar stays at it rather than reading beyond the list.
    powerUpIndex =
        std::min(powerUpIndex + 1, std::max(0, static_cast<int>(powerUpLevel.size()) - 1));
    powerUpSlider->maxValue = Threshold(powerUpIndex);
    if (upgradeSelectManager) upgradeSelectManager->PowerUpPanelOpen();
    powerUpSlider->setValue(0);
}

void GameManager::PowerUpReset() {
    powerUpIndex = 0;
    if (!powerUpSlider) return;
    powerUpSlider->setValue(0);
    powerUpSlider->maxValue = Threshold(0);
}

engine::GameObject* GameManager::GetArenaTileset(int index) const {
    if (index < 0 || index >= static_cast<int>(arenaTileset.size()) ||
        !arenaTileset[static_cast<std::size_t>(index)]) {
        engine::Log::Error("There is no ground set for arena " + std::to_string(index));
        return nullptr;
    }
    return arenaTileset[static_cast<std::size_t>(index)].get();
}
