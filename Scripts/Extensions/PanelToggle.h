#pragma once

namespace engine {
class GameObject;
}

// The pop-up panels' animation: a panel opens by growing from nothing with an out-back ease and
// closes by shrinking away with an in-back ease, deactivated when the shrink completes.
namespace panel_toggle {

// How long a pop-up panel takes to open or close unless it says otherwise.
inline constexpr float kSeconds = 0.2f;

void Open(engine::GameObject& panel, float seconds = kSeconds);
void Close(engine::GameObject& panel, float seconds = kSeconds);
// Closes an active panel, opens an inactive one. While the panel is still growing or shrinking
// the toggle is ignored: a second tap cannot undo the first before it has shown.
void Toggle(engine::GameObject& panel, float seconds = kSeconds);

}  // namespace panel_toggle
