#pragma once

#include <vector>

#include "Scripts/Menu/MenuHeroCardSO.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

class MenuHeroListCard;

namespace engine {
class Transform;
}

// The hero page: one card per hero, and the details pop-up of the card pressed, whose upgrade
// button buys the card's next upgrade.
class CardList : public engine::Component {
  public:
    std::vector<HeroCardConfig> heroes;  // in list order
    engine::Template heroCardPrefab;     // carries a MenuHeroListCard
    engine::Ref<engine::Transform> heroTransform;
    engine::Template heroCardDetailsPrefabs;  // carries a MenuHeroDetails
    engine::Ref<engine::Transform> heroDetailsTransform;

    // Raised by every upgrade bought with an upgrade button; a refused press raises nothing.
    static inline engine::Signal<> onCardUpgrade;

    // Builds the list, once. Every object of card i is named with the suffix i.
    void HeroPanelUpdate();
    // Replaces the details pop-up with a fresh one for card `index`.
    void CardDetailsPanel(int index);

  protected:
    void OnStart() override { HeroPanelUpdate(); }

  private:
    // Shows card `index`'s level and price on its list card.
    void ShowProgress(std::size_t index);

    std::vector<engine::Ref<MenuHeroListCard>> listCards_;  // by card index
};
