#include "Scripts/Managers/GameManager.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Hero/Hero.h"
#include "Scripts/Hook/Hook.h"
#include "Scripts/Tower/EnemyTowerController.h"
#include "Scripts/Tower/TowerController.h"
#include "Scripts/Upgrade Select/UpgradeSelectManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"

namespace {
// The catch names, in the order of allHeroes.
constexpr std::array<std::string_view, 4> kCatchNames{"Angel", "Range Angel", "Angel Man",
                                                      "Ice Golem"};
}  // namespace

void GameManager::OnCreate() {
    throwEnding_ = Hook::onThrowEnding.Subscribe([this] { CreatHeroes(); });
    dead_ = Enemy::onDead.Subscribe([this](engine::Vec2 at) { PowerUpSliderUpdate(at); });
    gameWin_ = EnemyTowerController::onGameWin.Subscribe([this] { EndBattle(); });
    gameLose_ = TowerController::onGameLose.Subscribe([this] { EndBattle(); });
}

void GameManager::EndBattle() {
    battleOver_ = true;
    if (upgradeSelectManager && upgradeSelectManager->powerUpPanel &&
        upgradeSelectManager->powerUpPanel->activeSelf())
        upgradeSelectManager->PowerUpPanelOpen();  // toggles it closed
}

void GameManager::OnStart() {
    enemyCount = 0;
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
    if (!hook) return;
    for (const engine::Ref<HookedHero>& token : hook->hookedHero) {
        if (!token) continue;
        const auto name = std::find(kCatchNames.begin(), kCatchNames.end(), token->type.name);
        if (name == kCatchNames.end()) continue;
        const auto kind = static_cast<std::size_t>(name - kCatchNames.begin());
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

void GameManager::SpawnHero(std::size_t kind, engine::Vec3 at) {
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
    spawnAt_ = at;
    engine::GameObject& unit = *pool->Get();
    Hero* hero = unit.GetComponent<Hero>();
    if (!unit.activeSelf()) {  // a dead unit, spawned again
        unit.transform().setPosition(at);
        unit.transform().setRotation(engine::Quat::Identity());
        unit.SetActive(true);
        if (hero) hero->Respawn();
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
    if (upgradeSelectManager && !battleOver_) upgradeSelectManager->PowerUpPanelOpen();
    powerUpSlider->setValue(0);
}

void GameManager::PowerUpReset() {
    battleOver_ = false;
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
