/*
 * Polls the quest manager's open quests on every update and switches the badge only when the
 * answer changes; without a quest manager the badge is hidden.
 */
#include "Scripts/Quest/QuestBadge.h"

#include <algorithm>

#include "Scripts/Quest/QuestManager.h"
#include "engine/core/GameObject.h"

bool QuestBadge::AnyClaimable() const {
    if (!quests) return false;
    const auto& open = quests->GetCurrentQuest();
    return std::any_of(open.begin(), open.end(),
                       [](const auto& entry) { return entry.second.progress >= 1; });
}

void QuestBadge::OnUpdate() {
    if (!badge) return;
    const bool show = AnyClaimable();
    if (badge->activeSelf() != show) badge->SetActive(show);
}
