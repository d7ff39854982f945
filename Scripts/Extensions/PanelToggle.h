#pragma once

namespace engine {
class GameObject;
}

// The pop-up panels' animation: a panel opens by growing from nothing with an out-back ease and
// closes by shrinking away with an in-back ease, deactivated when the shrink completes.
namespace panel_toggle {

void Open(engine::GameObject& panel, float seconds);
void Close(engine::GameObject& panel, float seconds);
// Closes an active panel, opens an inactive one. A panel still shrinking counts as open.
void Toggle(engine::GameObject& panel, float seconds);

}  // namespace panel_toggle
