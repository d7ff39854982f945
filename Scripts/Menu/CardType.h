#pragma once

#include <array>
#include <string_view>

// A hero card's rarity. The member names are also the texts that pick a card's badge.
enum class CardType { Cammon = 0, Rare = 1, Epic = 2, Legendary = 3 };

inline constexpr std::array<std::string_view, 4> kCardTypeNames{"Cammon", "Rare", "Epic",
                                                                "Legendary"};

inline constexpr std::string_view CardTypeName(CardType type) {
    return kCardTypeNames[static_cast<std::size_t>(type)];
}
