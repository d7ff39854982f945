#pragma once

#include <string>
#include <vector>

#include "engine/render/Sprite.h"

// arenas.json: the name, picture and description of every arena, in arena order; and
// settings.json's link to the players' chat group. An arena with a bad field is reported
// ("FILE: FIELD: PROBLEM") and shown with a plain stand-in, so the arena numbers never shift.
struct ArenaSettings {
    std::vector<std::string> names;
    std::vector<engine::SpritePtr> images;
    std::vector<std::string> descriptions;
    std::string chatGroupLink;

    static ArenaSettings Load(const std::string& arenasPath, const std::string& settingsPath);
};
