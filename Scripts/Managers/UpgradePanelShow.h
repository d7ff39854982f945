#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}  // namespace engine

// The way back to the hook upgrades once HIDE has put them away: the show button stands in
// their place while they are hidden between throws (during a throw the throw controls are all
// away, and the end of the throw brings the upgrades back by itself).
class UpgradePanelShow : public engine::Component {
  public:
    engine::Ref<engine::GameObject> upgradeHookPanel;     // editor
    engine::Ref<engine::GameObject> throwStartingButton;  // editor
    engine::Ref<engine::GameObject> showButton;           // editor, outside the panel

    // Bound to the show button: the upgrades come back.
    void ShowUpgrades();

  protected:
    void OnUpdate() override;
};
