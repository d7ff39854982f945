/*
 * Reads the quest table from JSON in two stages: Load opens the document and checks the list as a
 * whole, then ReadQuest turns the entries into quests one by one, in file order. ReadQuest answers
 * an unusable entry with a report and nullopt, and Load takes that as the end of the table. What
 * was read before the bad entry is still returned.
 */
#include "Scripts/Data/QuestContent.h"

#include <array>
#include <optional>
#include <utility>

#include "Scripts/Data/ContentReader.h"

using nlohmann::json;

namespace {

constexpr int kMaxAmount = 100'000'000;
constexpr std::size_t kMaxQuests = 1000;

constexpr std::array<std::pair<const char*, QuestType>, 5> kTypes{
    {{"Kill", QuestType::Kill},
     {"ArenaLevel", QuestType::ArenaLevel},
     {"TowerUpgrade", QuestType::TowerUpgrade},
     {"AdsWatch", QuestType::AdsWatch},
     {"UpgradeCard", QuestType::UpgradeCard}}};

std::optional<Quest> ReadQuest(const ContentReader& reader, const json& entry,
                               const std::string& path) {
    static constexpr const char* kDrop = "the quest table ends before this quest";
    if (!entry.is_object()) {
        reader.Report(path,
                      "expected an object, got " + ContentReader::Describe(entry) + "; " + kDrop);
        return std::nullopt;
    }
    reader.WarnUnknown(entry, path, {"type", "target", "reward"});
    Quest quest;
    std::string type;
    // Results are joined with &= rather than &&, so target and reward are still read after a bad
    // type and one run covers all three fields.
    bool ok = reader.ReadString(entry, path, "type", type, kDrop);
    // A target below 1 could never be counted up to, and would divide progress by zero.
    ok &= reader.ReadInt(entry, path, "target", 1, kMaxAmount, quest.target, kDrop);
    ok &= reader.ReadInt(entry, path, "reward", 0, kMaxAmount, quest.reward, kDrop);
    if (!ok) return std::nullopt;
    // The comparison is exact, case included: "Kill" is found, "kill" falls through to the report
    // below.
    for (const auto& [name, value] : kTypes)
        if (type == name) {
            quest.Type = value;
            if (value == QuestType::AdsWatch)
                reader.Warn(ContentReader::Join(path, "type"),
                            "the game has no adverts, so this quest never advances");
            return quest;
        }
    reader.Report(ContentReader::Join(path, "type"),
                  "expected Kill, ArenaLevel, TowerUpgrade, AdsWatch or UpgradeCard, got " +
                      ContentReader::Describe(entry.at("type")) + "; " + kDrop);
    return std::nullopt;
}

}  // namespace

QuestSettings QuestSettings::Load(const std::string& path) {
    QuestSettings settings;
    ContentReader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return settings;
    reader.WarnUnknown(*document, "", {"quests"});
    auto list = document->find("quests");
    // The end check comes first because the iterator may not be dereferenced there. A list of 1001
    // entries is refused whole, not cut to 1000.
    if (list == document->end() || !list->is_array() || list->size() > kMaxQuests) {
        reader.Report("quests", "expected a list of at most " + std::to_string(kMaxQuests) +
                                    " quests, got " +
                                    (list == document->end() ? std::string("nothing")
                                                             : ContentReader::Describe(*list)) +
                                    "; there are no quests");
        return settings;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        std::optional<Quest> quest =
            ReadQuest(reader, (*list)[i], "quests[" + std::to_string(i) + "]");
        // With quests[2] bad, quests 0 and 1 are kept and quests[3] is never read; skipping
        // instead would move it to place 2.
        if (!quest) break;
        settings.quests.push_back(*quest);
    }
    return settings;
}
