#pragma once

#include <string>
#include <vector>

#include "Scripts/Passage/PassageType.h"
#include "Scripts/Upgrade Select/UpgradeSelectSO.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

// powerups.json: the power-ups the cards of the power-up choice are drawn from. A bad entry is
// reported like every content file's problems ("FILE: FIELD: PROBLEM") and left out; so is a kind
// that does nothing in battle, which could only leave the panel open with no card to press.
struct PowerUpSettings {
    std::vector<UpgradeConfig> powerUps;

    static PowerUpSettings Load(const std::string& path);
};

// passages.json: the passages placed in the water, each with its look and the boost it grants.
// Only health passages exist; a passage of another kind is reported and left out.
struct PassageSettings {
    struct Placement {
        std::string passageName;
        PassageType passageType = PassageType::HealthUpgrade;
        int amount = 0;
        engine::Color passageColor;
        engine::SpritePtr passageSprite;
        engine::Vec2 position;  // world metres
    };
    std::vector<Placement> passages;

    static PassageSettings Load(const std::string& path);
};
