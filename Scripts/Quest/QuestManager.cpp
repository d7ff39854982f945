/*
 * Builds the list of open quests, stores their progress and pays claimed rewards. The save store
 * keeps a progress value and a claimed flag per quest, keyed by the quest's index in the table,
 * and the dictionary of open quests is rebuilt from them. A row's claim signal reaches
 * QuestRewardClaimedCallback, which marks the quest, pays the gold and then rebuilds dictionary
 * and rows, so that the next unclaimed quest can move up.
 */
#include "Scripts/Quest/QuestManager.h"

#include "Scripts/Data/DataManager.h"
#include "Scripts/Data/WalletGain.h"
#include "Scripts/Extensions/NumberText.h"
#include "Scripts/Extensions/TransformExtensions.h"
#include "Scripts/Quest/QuestContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/SaveStore.h"

namespace {

// The table index is part of the saved key, so reordering the table would attach stored claims and
// progress to other quests. Quest 3 uses "Quest3" here and "QuestProgress3" below.
std::string ClaimedKey(int questIndex) {
    return "Quest" + std::to_string(questIndex);
}
std::string ProgressKey(int questIndex) {
    return "QuestProgress" + std::to_string(questIndex);
}

}  // namespace

void QuestManager::OnCreate() {
    rewardClaimed_ = QuestContainer::onRewardClaimed.Subscribe(
        [this](int questIndex) { QuestRewardClaimedCallback(questIndex); });
}

std::string QuestManager::GetQuestTitle(const Quest& quest) {
    const std::string n = std::to_string(quest.target);
    const bool one = quest.target == 1;
    switch (quest.Type) {
        case QuestType::Kill:
            return "Kill " + n + (one ? " enemy" : " enemies");
        case QuestType::ArenaLevel:
            return "Complete " + n + (one ? " arena" : " arenas");
        case QuestType::TowerUpgrade:
            return "Upgrade tower " + n + (one ? " time" : " times");
        case QuestType::AdsWatch:
            return "Watch " + n + (one ? " ad" : " ads");
        case QuestType::UpgradeCard:
            return "Upgrade heroes " + n + (one ? " time" : " times");
    }
    return "Blank";
}

// Walks the table in order and stops at kOpenQuests entries. A fulfilled quest that is not yet
// claimed still counts as open and keeps its place.
void QuestManager::StoreUncompletedMissions() {
    uncompletedQuestDictionnary.clear();
    for (std::size_t i = 0; i < quests.size(); ++i) {
        const int index = static_cast<int>(i);
        if (IsQuestComplete(index)) continue;
        // Works on a copy, so the stored progress goes into the dictionary entry and the table
        // entry stays as it was.
        Quest open = quests[i];
        open.progress = GetQuestProgress(index);
        uncompletedQuestDictionnary[index] = open;
        if (uncompletedQuestDictionnary.size() >= kOpenQuests) break;
    }
}

// Adds rows without removing earlier ones; UpdateQuest clears the parent before calling this.
void QuestManager::CreatQuestContainers() {
    StoreUncompletedMissions();
    for (const auto& entry : uncompletedQuestDictionnary) CreatQuestContainer(entry);
}

void QuestManager::CreatQuestContainer(const std::pair<const int, Quest>& questData) {
    if (!QuestContainerPrefab || !questContainerParent) {
        engine::Log::Warning("The quest list has no row template or no parent; quest " +
                             std::to_string(questData.first) + " is not shown");
        return;
    }
    engine::GameObject& row = scene().Spawn(QuestContainerPrefab, questContainerParent.get());
    auto* container = row.GetComponent<QuestContainer>();
    if (!container) {
        engine::Log::Warning("The quest row template carries no QuestContainer");
        return;
    }
    const auto& [index, quest] = questData;
    container->Configure(GetQuestTitle(quest), std::to_string(quest.reward),
                         GetQuestProgress(index), index);
    engine::Log::Info("KEY" + std::to_string(container->GetKey()));
}

// newProgress replaces the old value rather than adding to it, and 1 means fulfilled. The store,
// the table and the dictionary are written before the rows, so the value is kept even when the
// list has no parent.
void QuestManager::UpdateQuestProgress(int questIndex, float newProgress) {
    if (!InTable(questIndex)) {
        engine::Log::Warning("Progress for quest " + std::to_string(questIndex) +
                             ", which the quest table does not hold, is ignored");
        return;
    }
    engine::Log::Info("New Progress : " + FormatNumber(newProgress));
    SaveQuestProgress(questIndex, newProgress);
    Quest& quest = quests[static_cast<std::size_t>(questIndex)];
    quest.progress = newProgress;
    uncompletedQuestDictionnary[questIndex] = quest;
    if (!questContainerParent) return;
    // A quest without a row matches nothing here; its saved progress is read when a row is made
    // for it.
    for (engine::Transform* child : questContainerParent->children()) {
        auto* row = child->gameObject().GetComponent<QuestContainer>();
        if (row && row->GetKey() == questIndex) row->UpdateProgress(newProgress);
    }
}

// The negated comparison also turns away a NaN progress, which a plain "less than 1" test would
// let through.
void QuestManager::QuestRewardClaimedCallback(int questIndex) {
    // A claim pays once, and only for a fulfilled quest of the table.
    if (!InTable(questIndex) || IsQuestComplete(questIndex) ||
        !(GetQuestProgress(questIndex) >= 1)) {
        engine::Log::Warning("Quest " + std::to_string(questIndex) +
                             " cannot be claimed: it is not a fulfilled, unclaimed quest");
        return;
    }
    // Looked up before the claim is written, because a flag set without a payment would lose the
    // reward.
    DataManager* wallet = DataManager::instance.get();
    if (!wallet) {
        engine::Log::Error("There is no wallet to pay quest " + std::to_string(questIndex) +
                           "; it stays unclaimed");
        return;
    }
    {
        // The claim and the gold are saved together, so a killed game keeps both or neither.
        engine::SaveStore::Transaction commit(engine::SaveStore::Current());
        SetQuestComplete(questIndex);
        wallet->AddGold(quests[static_cast<std::size_t>(questIndex)].reward);
        // The claim is celebrated on the wallet: what it paid pops up under the gold.
        if (WalletGain* gain = WalletGain::instance.get())
            gain->ShowGold(quests[static_cast<std::size_t>(questIndex)].reward);
    }
    // Must follow SetQuestComplete: the rebuild skips quests by their claimed flag, and without it
    // the paid quest would be listed again.
    UpdateQuest();
}

void QuestManager::UpdateQuest() {
    // The old rows leave the parent at once, so the new list is laid out without them.
    if (questContainerParent) TransformExtensions::Clear(*questContainerParent);
    CreatQuestContainers();
}

float QuestManager::GetQuestProgress(int questIndex) {
    return engine::SaveStore::Current().GetFloat(ProgressKey(questIndex), 0);
}

void QuestManager::SaveQuestProgress(int questIndex, float progress) {
    engine::SaveStore::Current().SetFloat(ProgressKey(questIndex), progress);
}

void QuestManager::SetQuestComplete(int questIndex) {
    engine::SaveStore::Current().SetInt(ClaimedKey(questIndex), 1);
}

// A quest that was never claimed has no stored flag, reads as 0 and so counts as open.
bool QuestManager::IsQuestComplete(int questIndex) {
    return engine::SaveStore::Current().GetInt(ClaimedKey(questIndex), 0) == 1;
}

// Guards the indexing of quests: with five entries, 0 to 4 pass while -1 and 5 fail, and an empty
// table accepts no index.
bool QuestManager::InTable(int questIndex) const {
    return questIndex >= 0 && static_cast<std::size_t>(questIndex) < quests.size();
}
