#pragma once

namespace engine {
class Runtime;
}

// Registers the game's scenes with the frame loop: "GAME", the battle scene with the hook run.
void RegisterScenes(engine::Runtime& runtime);
