#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Hook;
class HookManager;
namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// During a throw, how deep the hook is against how deep its line lets it go: a gauge whose fill
// grows down from the top as the hook dives and shrinks as it rises, and the metres ("18 / 30 m").
// The dive reaches the full length at its bottom. Hidden while the hook rests.
class DepthMeter : public engine::Component {
  public:
    engine::Ref<Hook> hook;                   // editor
    engine::Ref<HookManager> hookManager;     // editor
    engine::Ref<engine::GameObject> gauge;    // editor: shown during a throw
    engine::Ref<engine::RectTransform> fill;  // editor: stretched across the gauge's width
    engine::Ref<engine::Text> depthText;      // editor

    // How far down the hook is, 0 at rest to 1 at the bottom of the dive.
    float DepthFraction() const;

  protected:
    void OnUpdate() override;

  private:
    int shownMetres_ = -1;  // what depthText says, so it is written only when that changes
    int shownLength_ = -1;
};
