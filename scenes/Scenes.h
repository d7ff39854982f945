#pragma once

namespace engine {
class Runtime;
}

// Registers the game's scenes with the frame loop, the loading scene first (build index 0): it
// loads "GAME", the menu and the battle with the hook run; then the arcade's two small games,
// "RunnerGame" and "BoatGame".
void RegisterScenes(engine::Runtime& runtime);
