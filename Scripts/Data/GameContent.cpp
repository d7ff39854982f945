/*
 * Turns settings.json and hook.json into a WalletSettings and a HookSettings. Each loader starts
 * from a struct that already holds its defaults, opens the document through a ContentReader and
 * overwrites the fields one at a time, so an early return still hands back usable settings. The
 * two lists differ in how they fail: one bad price discards the whole cost table, while a bad
 * token kind drops out alone. The limit on the field runs last, over the kinds that survived.
 * Nothing is kept between calls.
 */
#include "Scripts/Data/GameContent.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "Scripts/Data/ContentReader.h"

using nlohmann::json;

namespace {

// Leaves headroom in a 32-bit int: twenty such amounts add up to 2,000,000,000, still below its
// limit of 2,147,483,647.
constexpr int kMaxAmount = 100'000'000;  // any price, count or wallet value
// Bounds the price list only; the token kinds are bounded by the tokens they add up to.
constexpr int kMaxTableSize = 1000;
constexpr float kMaxTokensPerKind = 100;  // keeps a typo from filling the field with millions
// The most tokens the field holds: far more than a screen of water shows apart (the shipped field
// has 23), and few enough that a frame of the field stays cheap.
constexpr int kMaxFieldTokens = 200;

// Gives a complete token kind or nothing; a half-read one never leaves this function. `path`, such
// as heroTypes[2], is the prefix that places a report in the file.
std::optional<HookedHero::HeroType> ReadHeroType(const ContentReader& reader, const json& entry,
                                                 const std::string& path) {
    static constexpr const char* kDrop = "this token kind is left out";
    if (!entry.is_object()) {
        reader.Report(path,
                      "expected an object, got " + ContentReader::Describe(entry) + "; " + kDrop);
        return std::nullopt;
    }
    reader.WarnUnknown(
        entry, path,
        {"name", "price", "heroCount", "minLenght", "maxLenght", "collierRadius", "sprite"});
    HookedHero::HeroType type;
    // Every field is checked, so one pass over a broken record reports all its problems.
    bool ok = reader.ReadString(entry, path, "name", type.name, kDrop);
    // `&=` still evaluates its right side when `ok` is already false. Written with `&&`, the reads
    // after the first bad field would be skipped and their problems would stay hidden until the
    // next run.
    ok &= reader.ReadInt(entry, path, "price", 0, kMaxAmount, type.price, kDrop);
    ok &= reader.ReadFloat(entry, path, "heroCount", 0, kMaxTokensPerKind, type.heroCount, kDrop);
    ok &= reader.ReadFloat(entry, path, "minLenght", -10000, 0, type.minLenght, kDrop);
    ok &= reader.ReadFloat(entry, path, "maxLenght", -10000, 0, type.maxLenght, kDrop);
    ok &= reader.ReadFloat(entry, path, "collierRadius", 0.01f, 10, type.collierRadius, kDrop);
    // Lengths are zero or negative, so the minimum is the number further below zero: -20 with -5
    // passes, -5 with -20 is refused, and equal values pass. The comparison waits for `ok` because
    // it means nothing unless both lengths were read.
    if (ok && type.maxLenght < type.minLenght) {
        reader.Report(ContentReader::Join(path, "maxLenght"),
                      "must not be below minLenght (" +
                          ContentReader::FormatNumber(type.minLenght) + "), got " +
                          ContentReader::FormatNumber(type.maxLenght) + "; " + kDrop);
        ok = false;
    }

    ok &= reader.ReadSprite(entry, path, "sprite", type.sprite, kDrop);
    if (!ok) return std::nullopt;
    return type;
}

// Returns the file's table whole or the default table whole, never a mix of the two. The prices
// are gathered in a separate vector, and the first bad one abandons it, so later bad prices are
// not reported in the same run.
std::vector<int> ReadCosts(const ContentReader& reader, const json& document) {
    std::vector<int> defaults{kDefaultCosts.begin(), kDefaultCosts.end()};
    static constexpr const char* kDrop = "using the default price table";
    auto costs = document.find("costs");
    if (costs == document.end()) {
        reader.Report("costs", std::string("missing; ") + kDrop);
        return defaults;
    }
    // The array test comes first because size() also answers for other JSON values: an object
    // counts its members and a single number counts as 1. Refusing an empty list means a table
    // taken from the file has at least one price.
    if (!costs->is_array() || costs->empty() || costs->size() > kMaxTableSize) {
        reader.Report("costs", "expected a list of 1 to " + std::to_string(kMaxTableSize) +
                                   " prices, got " + ContentReader::Describe(*costs) + "; " +
                                   kDrop);
        return defaults;
    }
    std::vector<int> table;
    for (std::size_t i = 0; i < costs->size(); ++i) {
        const json& price = (*costs)[i];
        // The type test must come first, as get<double>() throws on a string. The range is
        // compared as a double so that an integer too big for int, such as 5000000000, is caught
        // before the narrowing cast below. A price written 2.0 is refused too, since JSON numbers
        // with a fraction part are not stored as integers.
        if (!price.is_number_integer() || price.get<double>() < 0 ||
            price.get<double>() > kMaxAmount) {
            reader.Report("costs[" + std::to_string(i) + "]",
                          "expected an integer from 0 to " + std::to_string(kMaxAmount) + ", got " +
                              ContentReader::Describe(price) + "; " + kDrop);
            return defaults;
        }
        table.push_back(static_cast<int>(price.get<std::int64_t>()));
    }
    return table;
}

// Keeps the kinds, in order, while their tokens fit in the field.
void LimitFieldSize(const ContentReader& reader, std::vector<HookedHero::HeroType>& kinds) {
    int total = 0;
    // Stays at the full size until the limit is passed, so it doubles as the "everything fits"
    // mark.
    std::size_t kept = kinds.size();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The spawner makes a token for each whole number below the count: 2.5 gives three.
        total += static_cast<int>(std::ceil(kinds[i].heroCount));
        // Only the first kind to pass the limit sets `kept`; the loop goes on so that the report
        // can give the full total. Counts of 90, 80, 40 and 10 run to 90, 170, 210 and 220: `kept`
        // becomes 2, and the last kind goes as well although its 10 would have fitted.
        if (total > kMaxFieldTokens && kept == kinds.size()) kept = i;
    }
    if (kept == kinds.size()) return;
    reader.Report("heroTypes", std::to_string(total) + " tokens in all, more than the " +
                                   std::to_string(kMaxFieldTokens) +
                                   " a screen of water can show; the last " +
                                   std::to_string(kinds.size() - kept) + " kinds are left out");
    kinds.resize(kept);
}

}  // namespace

WalletSettings GameContent::LoadWallet(const std::string& path) {
    WalletSettings wallet;
    ContentReader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return wallet;
    // chatGroupLink is among the known names although this loader takes no value from it.
    reader.WarnUnknown(*document, "",
                       {"wallet", "playEnergyPrice", "noEnergyHint", "chatGroupLink"});
    // The presence test makes this key optional: without it no read is attempted and the struct's
    // value stays. The same holds for the hint below.
    if (document->contains("playEnergyPrice"))
        reader.ReadInt(*document, "", "playEnergyPrice", 0, WalletSettings::kMaxPlayEnergyPrice,
                       wallet.playEnergyPrice);
    if (document->contains("noEnergyHint"))
        reader.ReadString(*document, "", "noEnergyHint", wallet.noEnergyHint, nullptr);
    // Looked up after the price and the hint, so both survive when the wallet object is missing or
    // malformed and the function returns early.
    auto found = document->find("wallet");
    if (found == document->end() || !found->is_object()) {
        // The zeros named in the message are the struct's own defaults; nothing is assigned here,
        // so the text and WalletSettings have to agree.
        reader.Report("wallet", found == document->end()
                                    ? "missing; using 0 gold, 0 xp and 0 energy"
                                    : "expected an object, got " + ContentReader::Describe(*found) +
                                          "; using 0 gold, 0 xp and 0 energy");
        return wallet;
    }
    reader.WarnUnknown(*found, "wallet", {"gold", "xp", "energy"});
    reader.ReadInt(*found, "wallet", "gold", 0, kMaxAmount, wallet.gold);
    reader.ReadInt(*found, "wallet", "xp", 0, kMaxAmount, wallet.xp);
    reader.ReadInt(*found, "wallet", "energy", 0, kMaxAmount, wallet.energy);
    return wallet;
}

HookSettings GameContent::LoadHook(const std::string& path) {
    HookSettings hook;
    ContentReader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return hook;
    const json& root = *document;
    reader.WarnUnknown(root, "",
                       {"token", "totalGain", "cooldownDuration", "costs", "hookColliderRadius",
                        "tokensPerThrow", "tokensPerKill", "heroTypes"});
    reader.ReadInt(root, "", "token", 0, kMaxAmount, hook.token);
    reader.ReadInt(root, "", "totalGain", 0, kMaxAmount, hook.totalGain);
    reader.ReadFloat(root, "", "cooldownDuration", 0, 24 * 3600, hook.cooldownDuration);
    reader.ReadFloat(root, "", "hookColliderRadius", 0.01f, 10, hook.hookColliderRadius);
    // Assigned without a check, because ReadCosts falls back to the default table by itself.
    hook.costs = ReadCosts(reader, root);
    reader.ReadInt(root, "", "tokensPerThrow", 0, kMaxAmount, hook.tokensPerThrow);
    reader.ReadInt(root, "", "tokensPerKill", 0, kMaxAmount, hook.tokensPerKill);

    // Token kinds have no default list, unlike the costs. A missing or malformed list returns the
    // hook with the values read so far and no kinds.
    auto types = root.find("heroTypes");
    if (types == root.end() || !types->is_array()) {
        reader.Report("heroTypes", (types == root.end() ? std::string("missing")
                                                        : "expected a list, got " +
                                                              ContentReader::Describe(*types)) +
                                       "; the field stays empty");
        return hook;
    }
    // The index counts entries of the file, dropped ones included, so heroTypes[3] in a report is
    // the fourth entry of the file even when an earlier one was left out.
    for (std::size_t i = 0; i < types->size(); ++i) {
        if (auto type = ReadHeroType(reader, (*types)[i], "heroTypes[" + std::to_string(i) + "]"))
            hook.heroTypes.push_back(std::move(*type));
    }
    // Has to follow the loop: kinds already left out for a bad field must not use up the room of
    // the good ones.
    LimitFieldSize(reader, hook.heroTypes);
    return hook;
}

GameContent GameContent::Load(const std::string& folder) {
    std::filesystem::path root(folder);
    // The files are independent, so a failure in one leaves the other's values intact. The braces
    // evaluate from left to right, which puts the wallet's reports before the hook's, and their
    // order must match the members of GameContent.
    return {LoadWallet((root / "settings.json").string()), LoadHook((root / "hook.json").string())};
}
