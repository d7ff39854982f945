/*
 * Turns a round's points into gold, energy and experience, and credits them to the wallet.
 */
#include "Scripts/MiniGame/MiniGameReward.h"

#include <algorithm>
#include <string>

#include "Scripts/Data/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/storage/SaveStore.h"

// With 2 gold and 3 XP a point and 5 points per energy, 13 points give 26 gold, 2 energy and 39
// XP; the 3 points left over earn no energy. Negative points count as 0.
MiniGameReward::Payout MiniGameReward::For(int points) const {
    points = std::max(points, 0);
    return {engine::SaturatingMultiply(points, goldPerPoint),
            pointsPerEnergy > 0 ? points / pointsPerEnergy : 0,
            engine::SaturatingMultiply(points, xpPerPoint)};
}

MiniGameReward::Payout MiniGameReward::Pay(int points) const {
    DataManager* wallet = DataManager::instance.get();
    if (!wallet) {
        engine::Log::Error("There is no wallet to pay the round into");
        return {};
    }
    const Payout payout = For(points);
    // One commit: a game killed while paying keeps all of the round's pay or none of it.
    engine::SaveStore::Transaction commit(engine::SaveStore::Current());
    if (payout.gold > 0) wallet->AddGold(payout.gold);
    if (payout.energy > 0) wallet->AddEnergy(payout.energy);
    if (payout.xp > 0) wallet->AddXP(payout.xp);
    return payout;
}
