#include "Scripts/Passage/Passage.h"

#include <string>

#include "Scripts/Hook/Hook.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

void Passage::OnCreate() {
    throwEnding_ = Hook::onThrowEnding.Subscribe([this] { Boost(); });
    throwStarting_ = Hook::onThrowStarting.Subscribe([this] { Boost(); });
}

void Passage::OnStart() {
    if (nameText) nameText->setText(passageName);
    if (amountText) amountText->setText(std::to_string(amount));
    if (passageRenderer) passageRenderer->color = passageColor;
    if (icon) icon->sprite = passageSprite;
}

void Passage::OnTriggerBegin(engine::Collider&) {
    apply = true;
}

void Passage::Boost() {
    const bool was = throwEnding;
    throwEnding = !was;
    // Granted in the next frame, after the whole delivery of the throw's end: the units resume
    // in it, so a panel opened by the boost would otherwise stand still only the units that
    // happen to hear the signal before this passage.
    if (!was && apply) ScheduleCall(0, [this] { ApplyBoost(); });
}
