/*
 * Builds the arenas' waves from JSON, reading from the outside in: Load calls ReadWave for each
 * list entry, which calls ReadSegment, which calls ReadGroup. The battle settings and the template
 * lookup are handed down to ReadGroup, which resolves enemy levels and names against them, so the
 * battle settings must be loaded first. Waves and segments are returned even when broken, with
 * defaults or empty; only a group can be refused. Load never returns an empty list of waves,
 * because it falls back to a single arena.
 */
#include "Scripts/Data/WaveContent.h"

#include <memory>
#include <optional>

#include "Scripts/Data/ContentReader.h"

using nlohmann::json;
using Reader = ContentReader;

namespace {

constexpr int kMaxAmount = 100'000'000;  // any health or level
constexpr int kDefaultTowerHealth = 1000;
constexpr int kMaxCopies = 10'000;
constexpr float kMaxInterval = 3600;

using TemplateOf = std::function<engine::Template(const std::string&)>;

// The arena as a line names it: its number counted from 1 and its name when it has one.
std::string ArenaOf(std::size_t index, const Wave& wave) {
    // Index 0 reads "arena 1"; an empty name adds no brackets.
    std::string arena = "arena " + std::to_string(index + 1);
    return wave.waveName.empty() ? arena : arena + " (" + wave.waveName + ")";
}

// Finds the list under `key`, or reports why there is none and returns null. The pointer leads
// into `object`, so it is valid only as long as the parsed document is.
const json* List(const Reader& reader, const json& object, const std::string& path, const char* key,
                 const char* drop) {
    auto found = object.find(key);
    if (found != object.end() && found->is_array()) return &*found;
    reader.Report(Reader::Join(path, key),
                  (found == object.end() ? std::string("missing")
                                         : "expected a list, got " + Reader::Describe(*found)) +
                      "; " + drop);
    return nullptr;
}

// Failures are collected in `ok` instead of returning at the first, so the count, the level and
// the template list are all examined in one pass. For an object entry, nullopt means one of these
// three was unusable; a bad template name alone does not refuse the group.
std::optional<WaveSegmentEnemyManage> ReadGroup(const Reader& reader, const json& entry,
                                                const std::string& path,
                                                const BattleSettings& battle,
                                                const TemplateOf& templateOf) {
    static constexpr const char* kDrop = "this group is left out";
    if (!entry.is_object()) {
        reader.Report(path, "expected an object, got " + Reader::Describe(entry) + "; " + kDrop);
        return std::nullopt;
    }
    reader.WarnUnknown(entry, path, {"enemy", "enemyLevel", "enemyCount"});
    WaveSegmentEnemyManage group;
    bool ok = reader.ReadInt(entry, path, "enemyCount", 1, kMaxCopies, group.enemyCount, kDrop);

    const std::string levelPath = Reader::Join(path, "enemyLevel");
    auto level = entry.find("enemyLevel");
    if (level == entry.end() || !level->is_object()) {
        reader.Report(levelPath, "expected an object with enemyName and enemyLevel, got " +
                                     (level == entry.end() ? "nothing" : Reader::Describe(*level)) +
                                     "; " + kDrop);
        ok = false;
    } else {
        reader.WarnUnknown(*level, levelPath, {"enemyName", "enemyLevel"});
        std::string name;
        int number = 0;
        if (reader.ReadString(*level, levelPath, "enemyName", name, kDrop) &&
            reader.ReadInt(*level, levelPath, "enemyLevel", 0, kMaxAmount, number, kDrop)) {
            // The lookup needs a kind and a level that exist together: a known name with an absent
            // level is refused too.
            group.enemyLevel = battle.Enemy(name, number);
            if (!group.enemyLevel) {
                reader.Report(levelPath, "battle.json has no level " + std::to_string(number) +
                                             " of an enemy called \"" + name + "\"; " + kDrop);
                ok = false;
            }
        } else {
            ok = false;
        }
    }

    if (const json* names = List(reader, entry, path, "enemy", kDrop)) {
        for (std::size_t i = 0; i < names->size(); ++i) {
            const json& name = (*names)[i];
            const std::string namePath =
                Reader::Join(path, "enemy") + "[" + std::to_string(i) + "]";
            // get<std::string>() throws on a value that is not a string, so such an entry becomes
            // an empty template and shares the report for unknown names.
            engine::Template original =
                name.is_string() ? templateOf(name.get<std::string>()) : engine::Template{};
            if (!original) {
                reader.Report(namePath, "expected the name of an enemy kind of battle.json, got " +
                                            Reader::Describe(name) + "; this template is left out");
                continue;
            }
            group.enemy.push_back(std::move(original));
        }
    } else {
        ok = false;
    }
    // A group whose names were all bad still passes, with `enemy` empty; ReadSegment warns about
    // it.
    if (!ok) return std::nullopt;
    return group;
}

WaveSegmet ReadSegment(const Reader& reader, const json& entry, const std::string& path,
                       const BattleSettings& battle, const TemplateOf& templateOf,
                       const std::string& arena) {
    WaveSegmet segment;
    // Set before any return, so an entry that is not an object still gives a segment with duration
    // 5.
    segment.segmetDuration = 5;
    if (!entry.is_object()) {
        reader.Report(path, "expected an object, got " + Reader::Describe(entry) +
                                "; the segment stays empty");
        return segment;
    }
    reader.WarnUnknown(entry, path, {"segmetDuration", "segmentEnemys"});
    reader.ReadFloat(entry, path, "segmetDuration", 0.1f, kMaxInterval, segment.segmetDuration);
    if (const json* groups =
            List(reader, entry, path, "segmentEnemys", "the segment stays empty")) {
        for (std::size_t i = 0; i < groups->size(); ++i) {
            const std::string groupPath =
                Reader::Join(path, "segmentEnemys") + "[" + std::to_string(i) + "]";
            auto group = ReadGroup(reader, (*groups)[i], groupPath, battle, templateOf);
            // A refused group leaves no gap: the groups after it move up.
            if (!group) continue;
            if (group->enemy.empty())
                reader.Warn(groupPath,
                            "a group of " + arena + " has no templates; its segment ends there");
            segment.segmentEnemys.push_back(std::move(*group));
        }
    }
    if (segment.segmentEnemys.empty())
        reader.Warn(path, "a segment of " + arena + " has no enemy groups; it brings no enemies");
    return segment;
}

Wave ReadWave(const Reader& reader, const json& entry, const std::string& path, std::size_t index,
              const BattleSettings& battle, const TemplateOf& templateOf) {
    Wave wave;
    // The wave shares this object, so the maxHealth read further down reaches it through `tower`,
    // and a wave that returns early has the default 1000.
    auto tower = std::make_shared<TowerSO>();
    tower->maxHealth = kDefaultTowerHealth;
    wave.waveTower = tower;
    if (!entry.is_object()) {
        reader.Report(path, "expected an object, got " + Reader::Describe(entry) + "; " +
                                ArenaOf(index, wave) + " keeps its place with no enemies");
        return wave;
    }
    reader.WarnUnknown(entry, path, {"waveName", "waveTower", "segments"});
    reader.ReadString(entry, path, "waveName", wave.waveName, "the wave keeps no name");
    // Built after the name is read, so later warnings can give number and name together; the early
    // return above has only the number.
    const std::string arena = ArenaOf(index, wave);

    const std::string towerPath = Reader::Join(path, "waveTower");
    auto towerEntry = entry.find("waveTower");
    // The end test must come first: the iterator may be dereferenced only when the key was found.
    if (towerEntry == entry.end() || !towerEntry->is_object()) {
        reader.Report(towerPath,
                      "expected an object with maxHealth, got " +
                          (towerEntry == entry.end() ? "nothing" : Reader::Describe(*towerEntry)) +
                          "; using " + std::to_string(kDefaultTowerHealth) + " health");
    } else {
        reader.WarnUnknown(*towerEntry, towerPath, {"maxHealth"});
        reader.ReadInt(*towerEntry, towerPath, "maxHealth", 1, kMaxAmount, tower->maxHealth);
    }

    if (const json* segments = List(reader, entry, path, "segments", "the wave stays empty"))
        for (std::size_t i = 0; i < segments->size(); ++i)
            wave.segments.push_back(
                ReadSegment(reader, (*segments)[i],
                            Reader::Join(path, "segments") + "[" + std::to_string(i) + "]", battle,
                            templateOf, arena));
    // Covers a missing list as well as an empty one. ReadSegment returns a segment even for a bad
    // entry, so bad segments alone do not bring this warning.
    if (wave.segments.empty())
        reader.Warn(path, arena + " has no segments; its battle brings no enemies");
    return wave;
}

// Without any wave the enemy tower would never be given its health, and no battle could end: one
// arena with a tower of the default health and no enemies keeps the game playable.
const std::string kOneArena = "using one arena with a tower of " +
                              std::to_string(kDefaultTowerHealth) + " health and no enemies";

// Adds a wave with no name, no segments and the default tower. Load calls it only while the list
// is empty, so this becomes arena 1.
void FallBackToOneArena(WaveSettings& settings) {
    auto tower = std::make_shared<TowerSO>();
    tower->maxHealth = kDefaultTowerHealth;
    settings.waves.push_back({"", tower, {}});
}

}  // namespace

WaveSettings WaveSettings::Load(const std::string& path, const BattleSettings& battle,
                                const TemplateOf& templateOf) {
    WaveSettings settings;
    Reader reader(path);
    std::optional<json> document = reader.Open();
    // Without a document the hints keep the values a new WaveSettings has, and the one arena is
    // added.
    if (!document) {
        FallBackToOneArena(settings);
        return settings;
    }
    const json& root = *document;
    reader.WarnUnknown(root, "", {"playHint", "everyArenaWonHint", "waves"});
    reader.ReadString(root, "", "playHint", settings.playHint, "the menu shows no hint");
    reader.ReadString(root, "", "everyArenaWonHint", settings.everyArenaWonHint,
                      "the menu shows no hint");
    const json* waves = List(reader, root, "", "waves", kOneArena.c_str());
    // List reports a missing or mistyped list itself; an empty one passes it, so it is reported
    // here.
    if (waves && waves->empty()) reader.Report("waves", "the list is empty; " + kOneArena);
    if (waves)
        for (std::size_t i = 0; i < waves->size(); ++i)
            settings.waves.push_back(ReadWave(
                reader, (*waves)[i], "waves[" + std::to_string(i) + "]", i, battle, templateOf));
    // ReadWave yields a wave for any entry, so this holds just when the list was unusable or
    // empty.
    if (settings.waves.empty()) FallBackToOneArena(settings);
    return settings;
}
