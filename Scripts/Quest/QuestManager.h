#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Quest/Quest.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

namespace engine {
class Transform;
}

// The quest table and the list of open quests: the first five unclaimed quests in table order,
// each shown as a row. Progress and claims are saved per quest ("QuestProgress" + index,
// "Quest" + index), so they survive restarts; claiming pays the reward and refills the list.
class QuestManager : public engine::Component {
  public:
    std::vector<Quest> quests;  // editor; a quest's index is its identity everywhere
    std::map<int, Quest> uncompletedQuestDictionnary;
    engine::Template QuestContainerPrefab;  // carries a QuestContainer
    engine::Ref<engine::Transform> questContainerParent;

    void CreatQuestContainers();
    void CreatQuestContainer(const std::pair<const int, Quest>& questData);
    // The one way progress changes: saved, kept in the open-quest map and shown on the row.
    void UpdateQuestProgress(int questIndex, float newProgress);
    const std::map<int, Quest>& GetCurrentQuest() const { return uncompletedQuestDictionnary; }

    static std::string GetQuestTitle(const Quest& quest);

  protected:
    void OnCreate() override;
    void OnStart() override { CreatQuestContainers(); }

  private:
    // How many open quests the list shows at once.
    static constexpr std::size_t kOpenQuests = 5;

    void StoreUncompletedMissions();
    void QuestRewardClaimedCallback(int questIndex);
    void UpdateQuest();
    static float GetQuestProgress(int questIndex);
    static void SaveQuestProgress(int questIndex, float progress);
    static void SetQuestComplete(int questIndex);
    static bool IsQuestComplete(int questIndex);
    bool InTable(int questIndex) const;

    engine::Subscription rewardClaimed_;
};
