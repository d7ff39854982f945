#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

// The loading routine of the loading screens: asks for the scene called `sceneName` in the
// background, shows `panel` (when there is one), and from that frame on sets `slider` to the
// load's progress divided by 10 (clamped to 0 to 1) every frame until the load is done and the
// scene switches.
engine::Routine LoadWithProgress(std::string sceneName, engine::Ref<engine::Slider> slider,
                                 engine::Ref<engine::GameObject> panel = {});
