#pragma once

#include "engine/core/Component.h"

// Reloads the active scene, once per run of the program: a second request in the same run, from
// this component or any other copy, does nothing. It does nothing by itself when it becomes
// active; a caller starts ReloadAfterFrames.
class SceneReloaderOnce : public engine::Component {
  public:
    // Whether the one reload of this run has been made; survives the reload.
    static inline bool alreadyReloaded = false;

    // Waits `frameCount` frames (none when 0 or less), then loads the active scene again by its
    // name, unless the run's one reload has been made.
    engine::Routine ReloadAfterFrames(int frameCount);
};
