#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class UpgradeSelectManager;
namespace engine {
class GameObject;
}

// The shop page's component. It declares the signal of a watched advert, which advert quests
// count; the game has no advert service, so nothing raises it.
class ShopManager : public engine::Component {
  public:
    engine::Ref<UpgradeSelectManager> upgradeSelectManager;
    static inline engine::Signal<> onWatchAds;
    std::string currentRewardType;
    engine::Ref<engine::GameObject> currentButton;
};
