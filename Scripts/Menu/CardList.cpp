/*
 * Fills the hero page with cards and opens a details panel for the one pressed. HeroPanelUpdate
 * spawns the cards in the order of heroes, so one index names the same hero in heroes, in
 * listCards_ and in the button handlers. CardDetailsPanel builds its panel anew on each call; the
 * upgrade button there upgrades the hero, refreshes the list card and calls CardDetailsPanel again
 * for the new figures.
 */
#include "Scripts/Menu/CardList.h"

#include <string>

#include "Scripts/Extensions/PanelToggle.h"
#include "Scripts/Extensions/TransformExtensions.h"
#include "Scripts/Menu/MenuHeroDetails.h"
#include "Scripts/Menu/MenuHeroListCard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Selectable.h"

void CardList::HeroPanelUpdate() {
    if (!heroTransform) {
        engine::Log::Error("The hero page has no place for its cards");
        return;
    }
    for (std::size_t i = 0; i < heroes.size(); ++i) {
        const MenuHeroCardSO& hero = *heroes[i];
        engine::GameObject& copy = scene().Spawn(heroCardPrefab, heroTransform.get());
        auto* card = copy.GetComponent<MenuHeroListCard>();
        if (!card) {
            engine::Log::Error("The hero card template has no MenuHeroListCard");
            return;
        }
        card->Config(hero.name, hero.heroIcon, CardTypeName(hero.cardType));
        card->cardIndex = static_cast<int>(i);
        // Stored before ShowProgress(i), which looks the card up in listCards_ and would otherwise
        // return without showing anything.
        listCards_.emplace_back(*card);
        ShowProgress(i);
        if (card->detailsButton)
            card->detailsButton->AddListener(
                [self = engine::Ref<CardList>(*this), index = static_cast<int>(i)] {
                    if (self) self->CardDetailsPanel(index);
                });
    }
}

void CardList::ShowProgress(std::size_t index) {
    // Covers both a card that was never built and one that has since gone.
    if (index >= listCards_.size() || !listCards_[index]) return;
    const MenuHeroCardSO& hero = *heroes[index];
    listCards_[index]->ShowProgress(hero.GetLevel(), hero.GetUpgradeCost());
}

void CardList::CardDetailsPanel(int index) {
    if (index < 0 || index >= static_cast<int>(heroes.size()) || !heroDetailsTransform) {
        engine::Log::Warning("There is no hero card " + std::to_string(index) + " to show");
        return;
    }
    // Removes the panel of the hero shown before, so details do not pile up under the same parent.
    TransformExtensions::Clear(*heroDetailsTransform);
    engine::GameObject& panel = scene().Spawn(heroCardDetailsPrefabs, heroDetailsTransform.get());
    auto* details = panel.GetComponent<MenuHeroDetails>();
    if (!details) {
        engine::Log::Error("The hero details template has no MenuHeroDetails");
        return;
    }
    // Stops any tween already on the new panel, leaving the opening one alone to drive it.
    engine::KillTweensOf(panel);
    panel_toggle::Open(panel);

    const MenuHeroCardSO& hero = *heroes[static_cast<std::size_t>(index)];
    details->Config(hero.name, hero.heroIcon, CardTypeName(hero.cardType), hero.cardDescription,
                    hero.GetCurrentDamage(), hero.GetCurrentHealth(), hero.range, hero.cooldown,
                    hero.moveSpeed, hero.GetUpgradeCost(), hero.specialStatName, hero.specialStat);
    if (engine::Button* upgrade = details->GetUpgradeButton())
        upgrade->AddListener([self = engine::Ref<CardList>(*this), index] {
            if (!self) return;
            {
                // Only a paid upgrade counts for the quests, and it is saved with their progress
                // as one commit.
                engine::SaveStore::Transaction commit(engine::SaveStore::Current());
                if (self->heroes[static_cast<std::size_t>(index)]->UpgradeHero())
                    onCardUpgrade.Raise();
            }
            // The transaction's block has ended by now, so the redraw comes after the commit. It
            // also runs when the upgrade was refused, and then shows the figures as they stand.
            self->ShowProgress(static_cast<std::size_t>(index));
            self->CardDetailsPanel(index);
        });
}
