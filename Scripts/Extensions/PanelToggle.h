#pragma once

namespace engine {
class GameObject;
}

// How the game's pop-up panels open and close.
class PanelToggle {
  public:
    PanelToggle() = delete;

    // Activates `panel` and grows it from nothing to full size, with out-back easing.
    static void Open(engine::GameObject& panel, float seconds);
    // Shrinks `panel` to nothing, with in-back easing, and then deactivates it.
    static void Close(engine::GameObject& panel, float seconds);
};
