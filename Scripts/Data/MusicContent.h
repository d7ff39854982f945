#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

// music.json: the menu's and the battle's looping themes, written as voices of note names
// ("E4", "F#3:2" for two beats, "-" for a rest) and made into tunes when the game starts. A theme
// that cannot be read is reported like every content file's problems and stays silent.
struct MusicSettings {
    engine::ClipPtr menuTheme;
    engine::ClipPtr battleTheme;

    static MusicSettings Load(const std::string& path);
};
