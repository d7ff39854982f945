#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class Hook;
namespace engine {
class Text;
class Transform;
}  // namespace engine

// The moment a catch pays off: its value rises as "+60" from where the hook comes up, and the
// token label bumps as the credit lands on it.
class CatchCredit : public engine::Component {
  public:
    engine::Ref<Hook> hook;                     // editor
    engine::Ref<engine::Text> creditText;       // editor; inactive between credits
    engine::Ref<engine::Transform> tokenLabel;  // editor; what bumps
    float riseHeight = 260;                     // reference pixels
    float riseSeconds = 1.2f;

  protected:
    void OnCreate() override;

  private:
    void ShowCredit(int value);
    void Bump();

    engine::Subscription throwEnding_;
};
