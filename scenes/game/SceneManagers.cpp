/*
 * Creates four managers, each on a scene object of its own, and fills three of them with starting
 * values from the loaded content.
 */
#include "Scripts/Data/DataManager.h"
#include "Scripts/Data/GameContent.h"
#include "Scripts/Managers/HookManager.h"
#include "Scripts/Managers/UIManager.h"
#include "Scripts/Menu/PopUpController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "scenes/game/GameAreas.h"

GameManagers BuildManagers(engine::Scene& scene, const GameContent& content) {
    auto& popUp = scene.CreateObject("PopUpController").AddComponent<PopUpController>();

    auto& data = scene.CreateObject("DataManager").AddComponent<DataManager>();
    data.gold = content.wallet.gold;
    data.xp = content.wallet.xp;
    data.energy = content.wallet.energy;

    auto& stats = scene.CreateObject("HookManager").AddComponent<HookManager>();
    stats.token = content.hook.token;
    stats.totalGain = content.hook.totalGain;
    stats.cooldownDuration = content.hook.cooldownDuration;
    stats.costs = content.hook.costs;
    stats.tokensPerThrow = content.hook.tokensPerThrow;
    stats.tokensPerKill = content.hook.tokensPerKill;
    auto& screens = scene.CreateObject("UIManager").AddComponent<UIManager>();
    // The wallet settings are split: the balances go to DataManager, while the price of a play and
    // its hint go to the screen manager.
    screens.playEnergyPrice = content.wallet.playEnergyPrice;
    screens.noEnergyHint = content.wallet.noEnergyHint;
    // Filled by position, so the order must match the GameManagers declaration.
    return {popUp, data, stats, screens};
}
