/*
 * Reads the round length and reward of two small games from one JSON document. Load starts from
 * the struct's defaults and passes each game's fields by reference to a shared reader, so a
 * problem in one game's object leaves the other game's values alone. A document that cannot be
 * opened yields the defaults.
 */
#include "Scripts/Data/ArcadeContent.h"

#include <optional>

#include "Scripts/Data/ContentReader.h"

using nlohmann::json;

namespace {

// One game's object: its round length under `roundKey`, and its reward.
void ReadGame(const ContentReader& reader, const json& root, const char* game,
              const char* roundKey, int& round, MiniGameReward& reward) {
    auto found = root.find(game);
    if (found == root.end() || !found->is_object()) {
        reader.Report(game, (found == root.end() ? std::string("missing")
                                                 : "expected an object, got " +
                                                       ContentReader::Describe(*found)) +
                                "; its rounds pay nothing");
        return;
    }
    const json& object = *found;
    reader.WarnUnknown(object, game, {roundKey, "goldPerPoint", "xpPerPoint", "pointsPerEnergy"});
    // Read apart from the reward, straight into the setting: a bad reward does not undo a good
    // round length.
    reader.ReadInt(object, game, roundKey, 1, ArcadeSettings::kMaxPointsPerRound, round);
    // The reward is taken whole or not at all. The values gather in a local copy and the chain
    // stops at the first failure, so a good goldPerPoint followed by an unreadable xpPerPoint
    // leaves `reward` untouched instead of half filled.
    MiniGameReward read;
    static constexpr const char* kDrop = "its rounds pay nothing";
    const bool ok =
        reader.ReadInt(object, game, "goldPerPoint", 0, ArcadeSettings::kMaxPerPoint,
                       read.goldPerPoint, kDrop) &&
        reader.ReadInt(object, game, "xpPerPoint", 0, ArcadeSettings::kMaxPerPoint, read.xpPerPoint,
                       kDrop) &&
        reader.ReadInt(object, game, "pointsPerEnergy", 0, ArcadeSettings::kMaxPointsPerRound,
                       read.pointsPerEnergy, kDrop);
    if (ok) reward = read;
}

}  // namespace

ArcadeSettings ArcadeSettings::Load(const std::string& path) {
    ArcadeSettings arcade;
    ContentReader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return arcade;
    reader.WarnUnknown(*document, "", {"runner", "boat"});
    ReadGame(reader, *document, "runner", "rocksPerRound", arcade.rocksPerRound,
             arcade.runnerReward);
    ReadGame(reader, *document, "boat", "tokensPerRound", arcade.tokensPerRound,
             arcade.boatReward);
    return arcade;
}
