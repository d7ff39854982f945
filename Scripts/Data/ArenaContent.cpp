/*
 * Fills the arena settings from two separate JSON files, one for the arena list and one for the
 * chat-group link. Each is opened by its own reader, so failing to open one does not stop the
 * other from being read. Names, pictures and descriptions go into three parallel lists in which
 * one index stands for one arena.
 */
#include "Scripts/Data/ArenaContent.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "Scripts/Data/ContentReader.h"

using nlohmann::json;

namespace {

constexpr std::size_t kMaxArenas = 1000;
constexpr const char* kStandIn = "the arena shows a stand-in";

void ReadArenas(const std::string& path, ArenaSettings& arenas) {
    ContentReader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return;
    reader.WarnUnknown(*document, "", {"arenas"});
    auto list = document->find("arenas");
    // The test for a missing key comes first because the later ones dereference `list`. An empty
    // or oversized list is refused as a whole, not cut to the limit.
    if (list == document->end() || !list->is_array() || list->empty() ||
        list->size() > kMaxArenas) {
        reader.Report("arenas", "expected a list of 1 to " + std::to_string(kMaxArenas) +
                                    " arenas, got " +
                                    (list == document->end() ? std::string("nothing")
                                                             : ContentReader::Describe(*list)) +
                                    "; the arena panel stays empty");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = "arenas[" + std::to_string(i) + "]";
        std::string name = "Arena " + std::to_string(i + 1);
        engine::SpritePtr image;
        std::string description;
        const json& entry = (*list)[i];
        if (entry.is_object()) {
            reader.WarnUnknown(entry, at, {"name", "picture", "description"});
            reader.ReadString(entry, at, "name", name, kStandIn);
            reader.ReadSprite(entry, at, "picture", image, kStandIn);
            reader.ReadString(entry, at, "description", description, kStandIn);
        } else {
            reader.Report(
                at, "expected an object, got " + ContentReader::Describe(entry) + "; " + kStandIn);
        }
        arenas.names.push_back(std::move(name));
        arenas.images.push_back(std::move(image));
        arenas.descriptions.push_back(std::move(description));
    }
}

void ReadChatGroupLink(const std::string& path, ArenaSettings& arenas) {
    ContentReader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return;
    reader.ReadString(*document, "", "chatGroupLink", arenas.chatGroupLink,
                      "the chat-group button opens nothing");
}

}  // namespace

ArenaSettings ArenaSettings::Load(const std::string& arenasPath, const std::string& settingsPath) {
    ArenaSettings arenas;
    ReadArenas(arenasPath, arenas);
    ReadChatGroupLink(settingsPath, arenas);
    return arenas;
}
