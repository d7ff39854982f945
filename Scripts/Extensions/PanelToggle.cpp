/*
 * Opens and closes a panel with a scale tween, with the active flag as the open state: Open sets
 * it before growing, Close clears it only once the shrink is done.
 */
#include "Scripts/Extensions/PanelToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace panel_toggle {

void Open(engine::GameObject& panel, float seconds) {
    // A close still shrinking the panel must not deactivate it once it has opened again.
    engine::KillTweensOf(panel);
    panel.SetActive(true);
    panel.transform().setLocalScale({0, 0, 0});
    engine::ScaleTo(panel.transform(), {1, 1, 1}, seconds).SetEase(engine::Ease::OutBack);
}

void Close(engine::GameObject& panel, float seconds) {
    engine::KillTweensOf(panel);
    engine::ScaleTo(panel.transform(), {0, 0, 0}, seconds)
        .SetEase(engine::Ease::InBack)
        .OnComplete([closing = engine::Ref<engine::GameObject>(panel)] {
            // The panel may be gone by the time the shrink ends, hence the Ref and the test.
            if (closing) closing->SetActive(false);
        });
}

void Toggle(engine::GameObject& panel, float seconds) {
    // A closing panel is still active, so activeSelf alone cannot tell it from an open one.
    if (panel.activeSelf() && engine::IsTweening(panel)) return;
    if (panel.activeSelf())
        Close(panel, seconds);
    else
        Open(panel, seconds);
}

}  // namespace panel_toggle
