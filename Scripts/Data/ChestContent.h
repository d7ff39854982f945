#pragma once

#include <string>
#include <vector>

// chests.json: the amounts each chest can pay, one list per chest and kind, and how long a free
// chest takes to be free again. A list that cannot be read stays empty, and its chest then pays
// only its other kind.
struct ChestSettings {
    int freeChestIntervalSeconds = 24 * 60 * 60;
    std::vector<int> cardboardGoldPossibilities;
    std::vector<int> cardboardEnergyPossibilities;
    std::vector<int> goldBoxGoldPossibilities;
    std::vector<int> goldBoxEnergyPossibilities;
    std::vector<int> legendaryBoxGoldPossibilities;
    std::vector<int> legendaryBoxEnergyPossibilities;

    static ChestSettings Load(const std::string& path);
};
