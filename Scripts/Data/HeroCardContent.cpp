/*
 * Reads a folder of JSON files into shared card objects, one for each usable file. LoadHeroCards
 * gathers and sorts the paths, then hands them one by one to LoadHeroCard and keeps the results
 * that are not null. Each file has its own reader and its own card, so a broken file costs only
 * its own card, and a card is either complete or absent.
 */
#include "Scripts/Data/HeroCardContent.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "Scripts/Data/ContentReader.h"
#include "engine/core/Log.h"

using nlohmann::json;

namespace {

constexpr const char* kDrop = "this hero card is left out";
constexpr int kMaxAmount = 100'000'000;
constexpr float kMaxStat = 10'000;

// The position of the name in kCardTypeNames becomes the CardType, so that table and the enum must
// keep the same order. The match is exact, case included, and `out` is left untouched on failure.
bool ReadCardType(const ContentReader& reader, const json& root, CardType& out) {
    std::string name;
    if (!reader.ReadString(root, "", "cardType", name, kDrop)) return false;
    for (std::size_t i = 0; i < kCardTypeNames.size(); ++i) {
        if (kCardTypeNames[i] != name) continue;
        out = static_cast<CardType>(i);
        return true;
    }
    // The names are spelled out by hand here, so a change to kCardTypeNames needs one in this
    // message too.
    reader.Report("cardType", "expected Cammon, Rare, Epic or Legendary, got " +
                                  ContentReader::Describe(json(name)) + "; " + kDrop);
    return false;
}

}  // namespace

HeroCardConfig LoadHeroCard(const std::string& path) {
    ContentReader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return nullptr;
    const json& root = *document;
    reader.WarnUnknown(
        root, "",
        {"name", "cardName", "heroIcon", "cardType", "baseUpgradeCost", "range", "damage", "health",
         "cooldown", "moveSpeed", "specialStatName", "specialStat", "cardDescription"});
    // Filled in place; if a field fails, the half-filled card is freed with this pointer when the
    // function returns null.
    auto card = std::make_shared<MenuHeroCardSO>();
    // Every field is checked, so one pass over a broken file reports all its problems.
    bool ok = reader.ReadString(root, "", "name", card->name, kDrop);
    ok &= reader.ReadString(root, "", "cardName", card->cardName, kDrop);
    ok &= reader.ReadSprite(root, "", "heroIcon", card->heroIcon, kDrop);
    ok &= ReadCardType(reader, root, card->cardType);
    // Cost and health start at 1, so a zero is refused for them, while damage, range, cooldown and
    // move speed may be 0. Only the special stat may be negative.
    ok &= reader.ReadInt(root, "", "baseUpgradeCost", 1, kMaxAmount, card->baseUpgradeCost, kDrop);
    ok &= reader.ReadFloat(root, "", "range", 0, kMaxStat, card->range, kDrop);
    ok &= reader.ReadInt(root, "", "damage", 0, kMaxAmount, card->damage, kDrop);
    ok &= reader.ReadInt(root, "", "health", 1, kMaxAmount, card->health, kDrop);
    ok &= reader.ReadFloat(root, "", "cooldown", 0, kMaxStat, card->cooldown, kDrop);
    ok &= reader.ReadFloat(root, "", "moveSpeed", 0, kMaxStat, card->moveSpeed, kDrop);
    ok &= reader.ReadString(root, "", "specialStatName", card->specialStatName, kDrop);
    ok &= reader.ReadFloat(root, "", "specialStat", -kMaxStat, kMaxStat, card->specialStat, kDrop);
    ok &= reader.ReadString(root, "", "cardDescription", card->cardDescription, kDrop);
    if (!ok) return nullptr;
    return card;
}

std::vector<HeroCardConfig> LoadHeroCards(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error_code overload, a folder that cannot be opened sets `error` and gives an empty
    // range instead of throwing. Subfolders are not entered, and the extension must be exactly
    // ".json" in lower case.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (error) {
        engine::Log::Error(folder + ": cannot be read (" + error.message() +
                           "); the hero page shows no cards");
        return {};
    }
    // Directory iteration comes in no specified order, so the sort is what keeps the cards in the
    // same order on every run. Names compare as text: 10.json goes before 2.json, so numbered
    // files need leading zeros.
    std::sort(files.begin(), files.end());
    std::vector<HeroCardConfig> cards;
    for (const auto& file : files)
        if (HeroCardConfig card = LoadHeroCard(file.string())) cards.push_back(std::move(card));
    return cards;
}
