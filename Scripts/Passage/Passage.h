#pragma once

#include <string>

#include "Scripts/Passage/PassageType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"

class UpgradeSelectManager;
namespace engine {
class Collider;
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

// A gate in the water. The first thing to pass through it arms it; from then on it grants its
// boost at the end of every throw (in the frame after), the throw that armed it included.
class Passage : public engine::Component {
  public:
    engine::Ref<UpgradeSelectManager> upgradeSelectManager;  // editor
    PassageType passageType = PassageType::HealthUpgrade;    // editor; selects nothing
    std::string passageName;                                 // editor
    int amount = 0;                                          // editor
    engine::Ref<engine::SpriteRenderer> passageRenderer;     // editor
    engine::Color passageColor;                              // editor
    engine::SpritePtr passageSprite;                         // editor
    bool apply = false;                                      // armed
    // True while no throw is under way, counting throws from a passage made between them.
    bool throwEnding = true;
    engine::Ref<engine::Text> nameText;    // editor
    engine::Ref<engine::Text> amountText;  // editor
    engine::Ref<engine::Image> icon;       // editor

    virtual void ApplyBoost() = 0;
    // Both throw signals: flips throwEnding and, at a throw's end, has an armed passage boost.
    void Boost();

    void OnTriggerBegin(engine::Collider& other) override;

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    engine::Subscription throwEnding_, throwStarting_;
};
