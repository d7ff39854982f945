/*
 * Each frame the label's own text decides whether the chip is active.
 */
#include "Scripts/Managers/CooldownChip.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void CooldownChip::OnUpdate() {
    if (chip && label) chip->SetActive(label->text() != idleText);
}
