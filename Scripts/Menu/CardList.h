#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

// The hero page's list of hero cards. Its signal exists so the quest tracker can listen to it; the
// list and its details panel come with the hero cards themselves.
class CardList : public engine::Component {
  public:
    // Raised by every press of a details panel's upgrade button, bought or refused.
    static inline engine::Signal<> onCardUpgrade;
};
