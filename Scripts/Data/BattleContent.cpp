/*
 * Turns battle settings in JSON into hero, enemy and tower configurations plus a few reward and
 * threshold numbers. Load opens the file through a ContentReader and hands the document to Read,
 * where ReadHero and ReadEnemy return nothing for a bad record and ReadList returns its fallback
 * for a bad list. Settings compiled into the program go through Read as well, and Load falls back
 * on them for the whole file or just for the heroes, enemies or tower it lacks. Hero and Enemy
 * then search the result by name.
 */
#include "Scripts/Data/BattleContent.h"

#include <memory>
#include <optional>

#include "Scripts/Data/ContentReader.h"
#include "Scripts/Hero/SO/IceMageSO.h"

using nlohmann::json;
using Reader = ContentReader;

namespace {

constexpr int kMaxAmount = 100'000'000;  // any health, damage or reward
constexpr int kMaxLevel = 1000;
constexpr float kMaxDistance = 100;  // the units' search radius
constexpr float kMaxSeconds = 3600;
// Compared letter for letter with heroName, and the only thing that decides whether a hero becomes
// an IceMageSO: "ice golem" gives a plain HeroSO whose freezeDuration is ignored.
constexpr const char* kIceGolem = "Ice Golem";
// The shipped battle.json, compiled in.
constexpr const char kBuiltInBattle[] =
#include "BuiltInBattle.inc"
    ;

// The fields heroes and enemies share.
template <typename Config>
bool ReadFighter(const Reader& reader, const json& entry, const std::string& path, Config& so,
                 const char* drop) {
    // Joined with &= and not &&, so reading goes on after a bad field and one run reports every
    // problem of the record.
    bool ok = reader.ReadString(entry, path, "attackType", so.attackType, drop);
    ok &= reader.ReadBool(entry, path, "isAreaOfEffect", so.isAreaOfEffect, drop);
    ok &= reader.ReadInt(entry, path, "maxHealth", 1, kMaxAmount, so.maxHealth, drop);
    ok &= reader.ReadInt(entry, path, "damage", 0, kMaxAmount, so.damage, drop);
    ok &= reader.ReadFloat(entry, path, "range", 0, kMaxDistance, so.range, drop);
    ok &= reader.ReadFloat(entry, path, "moveSpeed", 0, kMaxDistance, so.moveSpeed, drop);
    ok &= reader.ReadFloat(entry, path, "cooldown", 0, kMaxSeconds, so.cooldown, drop);
    return ok;
}

HeroConfig ReadHero(const Reader& reader, const json& entry, const std::string& path) {
    static constexpr const char* kDrop = "this hero kind is left out";
    if (!reader.IsObject(entry, path, kDrop)) return nullptr;
    std::string name;
    // The name comes first because it picks the type to create; without it nothing else of the
    // record is read.
    if (!reader.ReadString(entry, path, "heroName", name, kDrop)) return nullptr;
    const bool freezes = name == kIceGolem;
    std::shared_ptr<HeroSO> so =
        freezes ? std::make_shared<IceMageSO>() : std::make_shared<HeroSO>();
    so->heroName = name;
    // freezeDuration is listed for every hero, so WarnUnknown stays quiet about it and a hero that
    // cannot freeze gets the clearer report further down.
    std::initializer_list<std::string_view> known{
        "heroName", "heroImage", "attackType", "isAreaOfEffect", "maxHealth",
        "damage",   "range",     "moveSpeed",  "cooldown",       "freezeDuration"};
    reader.WarnUnknown(entry, path, known);
    bool ok = reader.ReadSprite(entry, path, "heroImage", so->heroImage, kDrop);
    ok &= ReadFighter(reader, entry, path, *so, kDrop);
    // `freezes` also chose the type of `so`, which is what makes the cast to IceMageSO valid; both
    // must depend on the same condition.
    if (freezes)
        ok &= reader.ReadFloat(entry, path, "freezeDuration", 0, kMaxSeconds,
                               static_cast<IceMageSO&>(*so).freezeDuration, kDrop);
    else if (entry.contains("freezeDuration"))
        reader.Report(Reader::Join(path, "freezeDuration"),
                      std::string("only the ") + kIceGolem + " freezes; ignored");
    return ok ? HeroConfig(so) : nullptr;
}

// Reads the common values once into `base`, then makes one copy per level that differs only in
// enemyLevel: levels [1, 2, 5] give three configurations with the same health and damage. A single
// bad level drops the whole kind, not just that level.
std::optional<BattleSettings::EnemyKind> ReadEnemy(const Reader& reader, const json& entry,
                                                   const std::string& path) {
    static constexpr const char* kDrop = "this enemy kind is left out";
    if (!reader.IsObject(entry, path, kDrop)) return std::nullopt;
    reader.WarnUnknown(entry, path,
                       {"enemyName", "enemyImage", "attackType", "isAreaOfEffect", "maxHealth",
                        "damage", "range", "moveSpeed", "cooldown", "levels"});
    EnemySO base;
    bool ok = reader.ReadString(entry, path, "enemyName", base.enemyName, kDrop);
    ok &= reader.ReadSprite(entry, path, "enemyImage", base.enemyImage, kDrop);
    ok &= ReadFighter(reader, entry, path, base, kDrop);
    const std::string levelsPath = Reader::Join(path, "levels");
    auto levels = entry.find("levels");
    if (levels == entry.end() || !levels->is_array() || levels->empty()) {
        reader.Report(levelsPath,
                      "expected a list of levels, got " +
                          (levels == entry.end() ? "nothing" : Reader::Describe(*levels)) + "; " +
                          kDrop);
        return std::nullopt;
    }
    BattleSettings::EnemyKind kind{base.enemyName, {}};
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const json& level = (*levels)[i];
        // The type is tested first because get<double> throws on a value that is not a number.
        // Comparing as double keeps a huge number from wrapping into range: 4294967297 cut to 32
        // bits would be level 1. A 3.0 counts as a float and is refused.
        if (!level.is_number_integer() || level.get<double>() < 0 ||
            level.get<double>() > kMaxLevel) {
            reader.Report(levelsPath + "[" + std::to_string(i) + "]",
                          "expected an integer from 0 to " + std::to_string(kMaxLevel) + ", got " +
                              Reader::Describe(level) + "; " + kDrop);
            return std::nullopt;
        }
        auto so = std::make_shared<EnemySO>(base);
        so->enemyLevel = level.get<int>();
        kind.levels.push_back(std::move(so));
    }
    // Tested only here, so the levels are checked and reported even when another field is bad.
    if (!ok) return std::nullopt;
    return kind;
}

// All or nothing: one bad element gives the whole `fallback`, never a shortened list whose later
// entries have moved to other positions. With a `min` of 1 and the fallback {5}, the list [5, 0,
// 20] reports element [1] and returns {5}.
std::vector<int> ReadList(const Reader& reader, const json& root, const char* key, int min,
                          std::vector<int> fallback) {
    auto list = root.find(key);
    const std::string drop = "using " + Reader::Describe(json(fallback));
    if (list == root.end() || !list->is_array() || list->empty()) {
        reader.Report(key, "expected a list of integers, got " +
                               (list == root.end() ? "nothing" : Reader::Describe(*list)) + "; " +
                               drop);
        return fallback;
    }
    std::vector<int> values;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& value = (*list)[i];
        if (!value.is_number_integer() || value.get<double>() < min ||
            value.get<double>() > kMaxAmount) {
            reader.Report(std::string(key) + "[" + std::to_string(i) + "]",
                          "expected an integer from " + std::to_string(min) + " to " +
                              std::to_string(kMaxAmount) + ", got " + Reader::Describe(value) +
                              "; " + drop);
            return fallback;
        }
        values.push_back(value.get<int>());
    }
    return values;
}

}  // namespace

HeroConfig BattleSettings::Hero(const std::string& name) const {
    for (const HeroConfig& hero : heroes)
        if (hero->heroName == name) return hero;
    return nullptr;
}

// A kind without the level does not end the search: a later record of the same name is tried too,
// so two records may split one enemy's levels between them. For a level given twice the first one
// wins.
EnemyConfig BattleSettings::Enemy(const std::string& name, int level) const {
    for (const EnemyKind& kind : enemies) {
        if (kind.name != name) continue;
        for (const EnemyConfig& so : kind.levels)
            if (so->enemyLevel == level) return so;
    }
    return nullptr;
}

namespace {

// The settings `root` gives; a tower that cannot be read is left null.
BattleSettings Read(const Reader& reader, const json& root) {
    BattleSettings battle;
    reader.WarnUnknown(
        root, "",
        {"heroes", "enemies", "tower", "powerUpLevel", "arenaWinReward", "killBonusGold"});

    // Returns a pointer into `root`, valid only while the document lives. An empty list passes
    // without a report here; Load notices it for heroes and enemies.
    auto list = [&](const char* key) -> const json* {
        auto found = root.find(key);
        if (found != root.end() && found->is_array()) return &*found;
        reader.Report(key,
                      (found == root.end() ? std::string("missing")
                                           : "expected a list, got " + Reader::Describe(*found)) +
                          "; the list stays empty");
        return nullptr;
    };
    if (const json* heroes = list("heroes")) {
        // The index is the position in the file, not in the result, so a report still names the
        // right record after earlier ones were left out.
        for (std::size_t i = 0; i < heroes->size(); ++i)
            if (HeroConfig hero =
                    ReadHero(reader, (*heroes)[i], "heroes[" + std::to_string(i) + "]"))
                battle.heroes.push_back(std::move(hero));
    }
    if (const json* enemies = list("enemies")) {
        for (std::size_t i = 0; i < enemies->size(); ++i)
            if (auto kind = ReadEnemy(reader, (*enemies)[i], "enemies[" + std::to_string(i) + "]"))
                battle.enemies.push_back(std::move(*kind));
    }

    auto found = root.find("tower");
    if (found == root.end() || !found->is_object()) {
        reader.Report("tower", "expected an object, got " +
                                   (found == root.end() ? "nothing" : Reader::Describe(*found)) +
                                   "; using the built-in tower");
    } else {
        // The reads below pass no `drop`, so a bad field keeps the value TowerSO starts with and a
        // tower given as an object is never lost.
        auto tower = std::make_shared<TowerSO>();
        reader.WarnUnknown(*found, "tower", {"maxHealth", "baseUpgradeCost"});
        reader.ReadInt(*found, "tower", "maxHealth", 0, kMaxAmount, tower->maxHealth);
        reader.ReadInt(*found, "tower", "baseUpgradeCost", 0, kMaxAmount, tower->baseUpgradeCost);
        battle.tower = tower;
    }
    battle.powerUpLevel = ReadList(reader, root, "powerUpLevel", 1, battle.powerUpLevel);
    battle.arenaWinReward = ReadList(reader, root, "arenaWinReward", 0, {0});
    reader.ReadInt(root, "", "killBonusGold", 0, kMaxAmount, battle.killBonusGold);
    return battle;
}

// The shipped settings; read anew each time, as a battle's configurations are its own.
BattleSettings BuiltIn() {
    // Skips Open, as there is no file to read or refuse. This form of json::parse throws on
    // invalid JSON, so the compiled-in text has to stay valid.
    return Read(Reader("the built-in battle.json"), json::parse(kBuiltInBattle));
}

}  // namespace

BattleSettings BattleSettings::Load(const std::string& path) {
    Reader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return BuiltIn();
    BattleSettings battle = Read(reader, *document);
    // A battle ends only when one side's tower falls, so it needs heroes, enemies and a tower:
    // what the file cannot give of them comes from the shipped roster.
    if (battle.heroes.empty() || battle.enemies.empty() || !battle.tower) {
        // Each part is replaced on its own: a file with one good hero and no good enemy keeps its
        // hero and its rewards and takes only the enemies from here. The lists can be moved out
        // because this copy is local.
        BattleSettings builtIn = BuiltIn();
        if (battle.heroes.empty()) {
            reader.Report("heroes", "no hero kind can be used; using the built-in ones");
            battle.heroes = std::move(builtIn.heroes);
        }
        if (battle.enemies.empty()) {
            reader.Report("enemies", "no enemy kind can be used; using the built-in ones");
            battle.enemies = std::move(builtIn.enemies);
        }
        if (!battle.tower) battle.tower = builtIn.tower;
    }
    return battle;
}
