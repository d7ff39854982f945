#include "Scripts/Managers/GameManager.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "Scripts/Enemy/Enemy.h"
#include "Scripts/Hook/Hook.h"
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
        const engine::Vec3 at = point ? point->position() : engine::Vec3{};
        scene().Spawn(allHeroes[kind], at, engine::Quat::Identity(), heroParent.get());
    }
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
