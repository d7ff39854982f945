#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

// One row of the quest list: the title, the gold reward and either the progress bar or, once the
// quest is fulfilled, the claim button.
class QuestContainer : public engine::Component {
  public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Slider> progressBar;
    // The progress as a percentage on the bar, so the player reads it at a glance.
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Button> claimButton;
    int key = 0;  // the index of the quest in the table

    // Raised by every press of a claim button, with the row's key.
    static inline engine::Signal<int> onRewardClaimed;

    void Configure(const std::string& title, const std::string& rewardString, float progress,
                   int questKey);
    void UpdateProgress(float value);
    // Swaps the bar for the claim button at progress 1 or more; a row never swaps back.
    void CheckIfCanClaim(float progress);
    void Claim();
    int GetKey() const { return key; }

  private:
    void ShowProgress(float value);
};
