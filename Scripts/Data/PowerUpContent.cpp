/*
 * Reads the power-ups offered to the player and the passages placed in the battle from two JSON
 * lists. Both loaders work alike: open the document, find the list, turn each entry into a record
 * and keep those that come back whole. Entries name their kind from one shared table, whose index
 * is later cast to UpgradeType or PassageType. A last check drops the kinds that are known by name
 * but not usable there.
 */
#include "Scripts/Data/PowerUpContent.h"

#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "Scripts/Data/ContentReader.h"

using nlohmann::json;
using Reader = ContentReader;

namespace {

constexpr int kMaxAmount = 100'000'000;
// Bounds a passage's x and y on both sides of zero.
constexpr float kMaxDistance = 1000;

// The kind names of the files, by value of UpgradeType and PassageType.
constexpr std::array<std::string_view, 8> kKinds{
    "TowerHealth",        "HookLenght",    "HookStrenght",  "EpicHeroCount",
    "LegendaryHeroCount", "DamageUpgrade", "HealthUpgrade", "TokenAdd"};

// The kind named by `key`, or nothing after a report.
std::optional<int> ReadKind(const Reader& reader, const json& entry, const std::string& path,
                            const char* key, const char* drop) {
    std::string name;
    if (!reader.ReadString(entry, path, key, name, drop)) return std::nullopt;
    // The index is the result, and the callers cast it to their enum: "HookStrenght" gives 2.
    // Reordering kKinds would therefore change what existing files mean without any report.
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (kKinds[i] == name) return static_cast<int>(i);
    reader.Report(Reader::Join(path, key),
                  "unknown kind " + Reader::Describe(json(name)) + "; " + drop);
    return std::nullopt;
}

// The list under `key`, or null after a report.
const json* ReadList(const Reader& reader, const json& root, const char* key) {
    auto found = root.find(key);
    // The pointer leads into `root` itself, so it is good only as long as the document lives; both
    // Load functions keep the document in a local while they walk the list.
    if (found != root.end() && found->is_array()) return &*found;
    reader.Report(key, (found == root.end() ? std::string("missing")
                                            : "expected a list, got " + Reader::Describe(*found)) +
                           "; the list stays empty");
    return nullptr;
}

UpgradeConfig ReadPowerUp(const Reader& reader, const json& entry, const std::string& path) {
    static constexpr const char* kDrop = "this power-up is left out";
    if (!reader.IsObject(entry, path, kDrop)) return nullptr;
    reader.WarnUnknown(
        entry, path,
        {"upgradeType", "upgradeIcon", "upgradeBg", "upgradeName", "upgradeDescription", "amount"});
    auto so = std::make_shared<UpgradeSelectSO>();
    const std::optional<int> kind = ReadKind(reader, entry, path, "upgradeType", kDrop);
    // An unknown kind only clears `ok`, and the remaining fields are still read so that their
    // problems are reported in the same pass.
    bool ok = kind.has_value();
    ok &= reader.ReadSprite(entry, path, "upgradeIcon", so->upgradeIcon, kDrop);
    ok &= reader.ReadSprite(entry, path, "upgradeBg", so->upgradeBg, kDrop);
    ok &= reader.ReadString(entry, path, "upgradeName", so->upgradeName, kDrop);
    ok &= reader.ReadString(entry, path, "upgradeDescription", so->upgradeDescription, kDrop);
    ok &= reader.ReadInt(entry, path, "amount", 0, kMaxAmount, so->amount, kDrop);
    if (!ok) return nullptr;
    // The kind may be dereferenced only here, after the return above: `ok` started from
    // has_value(), so a true `ok` means there is one.
    so->upgradeType = static_cast<UpgradeType>(*kind);
    // These two are valid names in kKinds, so ReadKind lets them through and they have to be
    // turned away here. This runs last, so an entry with other problems reports those first and
    // this one only once they are gone.
    if (so->upgradeType == UpgradeType::EpicHeroCount ||
        so->upgradeType == UpgradeType::LegendaryHeroCount) {
        reader.Report(Reader::Join(path, "upgradeType"),
                      std::string(kKinds[static_cast<std::size_t>(*kind)]) +
                          " does nothing in battle; " + kDrop);
        return nullptr;
    }
    return so;
}

// "#rrggbb" or "#rrggbbaa".
std::optional<engine::Color> ParseColour(std::string_view text) {
    // The length test guards text[0] against an empty string, and leaves exactly six or eight
    // characters after the '#'.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    // Eight hex digits just fill the 32 bits, so the value cannot overflow. from_chars stops at
    // the first character that is not a hex digit, and comparing `at` with `end` refuses such
    // text: "#12x456" stops at the x.
    auto [at, error] = std::from_chars(text.data() + 1, end, value, 16);
    if (error != std::errc() || at != end) return std::nullopt;
    // Six digits carry no alpha, so they move up one byte and a full alpha goes in below:
    // "#336699" becomes 0x336699ff, the same as "#336699ff".
    if (text.size() == 7) value = value << 8 | 0xff;
    // Takes one byte and scales it to the range 0 to 1: shifted by 24, 0x336699ff gives 0x33,
    // which is 51, and 51 / 255 is 0.2.
    auto channel = [&](int shift) { return static_cast<float>((value >> shift) & 0xff) / 255; };
    return engine::Color{channel(24), channel(16), channel(8), channel(0)};
}

// Follows the same pattern as ReadPowerUp, but returns the passage by value, with nothing in place
// of null.
std::optional<PassageSettings::Placement> ReadPassage(const Reader& reader, const json& entry,
                                                      const std::string& path) {
    static constexpr const char* kDrop = "this passage is left out";
    if (!reader.IsObject(entry, path, kDrop)) return std::nullopt;
    reader.WarnUnknown(
        entry, path,
        {"passageName", "passageType", "amount", "passageColor", "passageSprite", "x", "y"});
    PassageSettings::Placement passage;
    const std::optional<int> kind = ReadKind(reader, entry, path, "passageType", kDrop);
    bool ok = kind.has_value();
    ok &= reader.ReadString(entry, path, "passageName", passage.passageName, kDrop);
    ok &= reader.ReadInt(entry, path, "amount", 0, kMaxAmount, passage.amount, kDrop);
    ok &= reader.ReadSprite(entry, path, "passageSprite", passage.passageSprite, kDrop);
    ok &=
        reader.ReadFloat(entry, path, "x", -kMaxDistance, kMaxDistance, passage.position.x, kDrop);
    ok &=
        reader.ReadFloat(entry, path, "y", -kMaxDistance, kMaxDistance, passage.position.y, kDrop);
    std::string colour;
    // The colour can fail in two ways, as a string and as a colour, and either one must clear
    // `ok`. Without that, the passage would be kept with the colour it started with.
    if (reader.ReadString(entry, path, "passageColor", colour, kDrop)) {
        const std::optional<engine::Color> parsed = ParseColour(colour);
        if (parsed)
            passage.passageColor = *parsed;
        else
            reader.Report(Reader::Join(path, "passageColor"),
                          "expected \"#rrggbb\" or \"#rrggbbaa\", got " +
                              Reader::Describe(json(colour)) + "; " + kDrop);
        ok &= parsed.has_value();
    } else {
        ok = false;
    }
    if (!ok) return std::nullopt;
    passage.passageType = static_cast<PassageType>(*kind);
    // Passages share kKinds with the power-ups, so a name such as "TowerHealth" is read without
    // complaint and is refused only at this point.
    if (passage.passageType != PassageType::HealthUpgrade) {
        reader.Report(Reader::Join(path, "passageType"),
                      "only HealthUpgrade passages exist; " + std::string(kDrop));
        return std::nullopt;
    }
    return passage;
}

}  // namespace

PowerUpSettings PowerUpSettings::Load(const std::string& path) {
    PowerUpSettings settings;
    Reader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return settings;
    reader.WarnUnknown(*document, "", {"powerUps"});
    // The index in the path is the place in the file, so it stays right for the entries after a
    // dropped one.
    if (const json* list = ReadList(reader, *document, "powerUps"))
        for (std::size_t i = 0; i < list->size(); ++i)
            if (UpgradeConfig so =
                    ReadPowerUp(reader, (*list)[i], "powerUps[" + std::to_string(i) + "]"))
                settings.powerUps.push_back(std::move(so));
    // Also runs when the list itself was missing or malformed, so that case gives two reports: one
    // about the list and one about what the player will notice. A file that cannot be opened has
    // returned before this.
    if (settings.powerUps.empty())
        reader.Report("powerUps", "no power-up to offer; the power-up panel never opens");
    return settings;
}

PassageSettings PassageSettings::Load(const std::string& path) {
    PassageSettings settings;
    Reader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return settings;
    reader.WarnUnknown(*document, "", {"passages"});
    // An empty result gets no report of its own here, unlike the power-ups: a list without
    // passages is accepted.
    if (const json* list = ReadList(reader, *document, "passages"))
        for (std::size_t i = 0; i < list->size(); ++i)
            if (auto passage =
                    ReadPassage(reader, (*list)[i], "passages[" + std::to_string(i) + "]"))
                settings.passages.push_back(std::move(*passage));
    return settings;
}
