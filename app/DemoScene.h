#pragma once

namespace engine {
class Runtime;
}

namespace deepcast {

inline constexpr const char* kDemoSceneName = "Demo";

// Registers the engine demo, which stands in for the game until it exists: sprites circling on
// seeded paths ("DemoSprite0" to "DemoSprite2"), a label "DemoLabel", a button "DemoButton" that
// counts its presses in the store ("demo.presses", "demo.lastPressTime"), shows the count on the
// label and logs "DemoButton pressed (N)", a button that is not interactable
// ("DemoLockedButton") and one covered by a panel ("DemoCoveredButton" under "DemoCover"), so
// every script command can be tried on it.
void RegisterDemoScene(engine::Runtime& runtime);

}  // namespace deepcast
