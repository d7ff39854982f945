#pragma once

// The screens of the game scene; UIManager shows the ones of a stage.
enum class UIGameStage { Menu = 0, Game = 1, GameWin = 2, GameLose = 3 };
