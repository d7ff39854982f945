/*
 * Writes a hero's name, portrait, rarity, level and price to a list card, skipping widgets that
 * aren't set; the badge switch is a free function that the details pop-up uses too.
 */
#include "Scripts/Menu/MenuHeroListCard.h"

#include <string>

#include "Scripts/Menu/CardType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

void ShowRarityBadge(const std::vector<engine::Ref<engine::GameObject>>& badges,
                     std::string_view type) {
    for (std::size_t match = 0; match < kCardTypeNames.size(); ++match) {
        if (kCardTypeNames[match] != type) continue;
        // For "Epic" match is 2, so badge 2 goes on and the others off. With fewer than three
        // badges all of them go off.
        for (std::size_t i = 0; i < badges.size(); ++i)
            if (badges[i]) badges[i]->SetActive(i == match);
        return;
    }
}

void MenuHeroListCard::ShowProgress(int level, int price) {
    if (levelText) levelText->setText("LEVEL " + std::to_string(level));
    upgradePrice = price;
    if (priceText) priceText->setText(std::to_string(price));
}

void MenuHeroListCard::Config(const std::string& name, const engine::SpritePtr& icon,
                              std::string_view type) {
    if (cardNameText) cardNameText->setText(name);
    if (cardIconImage) cardIconImage->sprite = icon;
    ShowRarityBadge(cardTypes, type);
}
