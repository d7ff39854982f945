/*
 * Polls the time scale every frame, so whatever changes it need not notify the label; any value
 * but exactly 1 counts as fast.
 */
#include "Scripts/Managers/GameSpeedLabel.h"

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

void GameSpeedLabel::OnUpdate() {
    const bool fast = engine::Time::timeScale() != 1;
    if (caption) caption->setText(fast ? fastCaption : normalCaption);
    if (picture) picture->color = fast ? fastColor : normalColor;
}
