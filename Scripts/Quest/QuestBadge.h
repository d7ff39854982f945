#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class QuestManager;
namespace engine {
class GameObject;
}  // namespace engine

// The badge on the quest page's tab: shown while an open quest is fulfilled and waits to be
// claimed, so the player learns of it from any page.
class QuestBadge : public engine::Component {
  public:
    engine::Ref<QuestManager> quests;       // editor
    engine::Ref<engine::GameObject> badge;  // editor

    // Whether an open quest can be claimed now.
    bool AnyClaimable() const;

  protected:
    void OnUpdate() override;
};
