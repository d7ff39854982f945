#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Scripts/Data/BattleContent.h"
#include "Scripts/Wave/Wave.h"
#include "engine/core/Scene.h"

// waves.json: one wave per arena, in arena order, and the menu's hints. Enemy templates are named
// by the enemy kinds of battle.json, levels by a kind and a level it has. Problems are reported
// like every content file's ("FILE: FIELD: PROBLEM"). A broken wave keeps its place, so the arenas
// after it keep their numbers; a broken group is left out. A wave without segments and a group
// without templates are kept, with a warning that names the arena.
struct WaveSettings {
    std::vector<Wave> waves;
    std::string playHint;
    std::string everyArenaWonHint;

    // `templateOf` gives the template of an enemy kind's name, or an empty one for an unknown
    // name.
    static WaveSettings Load(const std::string& path, const BattleSettings& battle,
                             const std::function<engine::Template(const std::string&)>& templateOf);
};
