#include "Scripts/Data/GameContent.h"

#include "Scripts/Data/ContentReader.h"
#include "Scripts/Extensions/NumberText.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using content::Describe;
using content::kMaxAmount;
using content::Reader;
using nlohmann::json;

namespace {

constexpr int kMaxTableSize = 1000;
constexpr float kMaxTokensPerKind = 100;  // keeps a typo from filling the field with millions

std::optional<HookedHero::HeroType> ReadHeroType(const Reader& reader, const json& entry,
                                                 const std::string& path) {
    static constexpr const char* kDrop = "this token kind is left out";
    if (!entry.is_object()) {
        reader.Report(path, "expected an object, got " + Describe(entry) + "; " + kDrop);
        return std::nullopt;
    }
    reader.WarnUnknown(
        entry, path,
        {"name", "price", "heroCount", "minLenght", "maxLenght", "collierRadius", "sprite"});
    HookedHero::HeroType type;
    // Every field is checked, so one pass over a broken record reports all its problems.
    bool ok = reader.ReadString(entry, path, "name", type.name, kDrop);
    ok &= reader.ReadInt(entry, path, "price", 0, kMaxAmount, type.price, kDrop);
    ok &= reader.ReadFloat(entry, path, "heroCount", 0, kMaxTokensPerKind, type.heroCount, kDrop);
    ok &= reader.ReadFloat(entry, path, "minLenght", -10000, 0, type.minLenght, kDrop);
    ok &= reader.ReadFloat(entry, path, "maxLenght", -10000, 0, type.maxLenght, kDrop);
    ok &= reader.ReadFloat(entry, path, "collierRadius", 0.01f, 10, type.collierRadius, kDrop);
    if (ok && type.maxLenght < type.minLenght) {
        reader.Report(Reader::Join(path, "maxLenght"),
                      "must not be below minLenght (" + FormatNumber(type.minLenght) + "), got " +
                          FormatNumber(type.maxLenght) + "; " + kDrop);
        ok = false;
    }

    ok &= reader.ReadSprite(entry, path, "sprite", type.sprite, kDrop);
    if (!ok) return std::nullopt;
    return type;
}

std::vector<int> ReadCosts(const Reader& reader, const json& document) {
    std::vector<int> defaults{kDefaultCosts.begin(), kDefaultCosts.end()};
    static constexpr const char* kDrop = "using the default price table";
    auto costs = document.find("costs");
    if (costs == document.end()) {
        reader.Report("costs", std::string("missing; ") + kDrop);
        return defaults;
    }
    if (!costs->is_array() || costs->empty() || costs->size() > kMaxTableSize) {
        reader.Report("costs", "expected a list of 1 to " + std::to_string(kMaxTableSize) +
                                   " prices, got " + Describe(*costs) + "; " + kDrop);
        return defaults;
    }
    std::vector<int> table;
    for (std::size_t i = 0; i < costs->size(); ++i) {
        const json& price = (*costs)[i];
        if (!price.is_number_integer() || price.get<double>() < 0 ||
            price.get<double>() > kMaxAmount) {
            reader.Report("costs[" + std::to_string(i) + "]",
                          "expected an integer from 0 to " + std::to_string(kMaxAmount) + ", got " +
                              Describe(price) + "; " + kDrop);
            return defaults;
        }
        table.push_back(static_cast<int>(price.get<std::int64_t>()));
    }
    return table;
}

}  // namespace

WalletSettings GameContent::LoadWallet(const std::string& path) {
    WalletSettings wallet;
    Reader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return wallet;
    reader.WarnUnknown(*document, "", {"wallet"});
    auto found = document->find("wallet");
    if (found == document->end() || !found->is_object()) {
        reader.Report("wallet", found == document->end()
                                    ? "missing; using 0 gold, 0 xp and 0 energy"
                                    : "expected an object, got " + Describe(*found) +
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
    Reader reader(path);
    std::optional<json> document = reader.Open();
    if (!document) return hook;
    const json& root = *document;
    reader.WarnUnknown(
        root, "",
        {"token", "totalGain", "cooldownDuration", "costs", "hookColliderRadius", "heroTypes"});
    reader.ReadInt(root, "", "token", 0, kMaxAmount, hook.token);
    reader.ReadInt(root, "", "totalGain", 0, kMaxAmount, hook.totalGain);
    reader.ReadFloat(root, "", "cooldownDuration", 0, 24 * 3600, hook.cooldownDuration);
    reader.ReadFloat(root, "", "hookColliderRadius", 0.01f, 10, hook.hookColliderRadius);
    hook.costs = ReadCosts(reader, root);

    auto types = root.find("heroTypes");
    if (types == root.end() || !types->is_array()) {
        reader.Report("heroTypes",
                      (types == root.end() ? std::string("missing")
                                           : "expected a list, got " + Describe(*types)) +
                          "; the field stays empty");
        return hook;
    }
    for (std::size_t i = 0; i < types->size(); ++i) {
        if (auto type = ReadHeroType(reader, (*types)[i], "heroTypes[" + std::to_string(i) + "]"))
            hook.heroTypes.push_back(std::move(*type));
    }
    return hook;
}

GameContent GameContent::Load(const std::string& folder) {
    std::filesystem::path root(folder);
    return {LoadWallet((root / "settings.json").string()), LoadHook((root / "hook.json").string())};
}
