#include "Scripts/Data/GameContent.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Sprites.h"

using nlohmann::json;

namespace {

constexpr int kMaxAmount = 100'000'000;  // any price, count or wallet value
constexpr int kMaxTableSize = 1000;
constexpr float kMaxTokensPerKind = 100;  // keeps a typo from filling the field with millions

std::string FormatNumber(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A value as it appears in the file, shortened so a report stays one readable line.
std::string Describe(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Reads the fields of one file and reports each problem as one line: "FILE: FIELD: PROBLEM".
// A field that cannot be used keeps the value it had, which the caller set to its default.
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    void Report(const std::string& field, const std::string& problem) const {
        engine::Log::Error(file_ + ": " + field + ": " + problem);
    }

    // The file's top-level object, or nothing (after one report) when the file cannot be used.
    std::optional<json> Open() const {
        std::ifstream in(file_, std::ios::binary);
        if (!in) {
            engine::Log::Error(file_ + ": cannot be read; using the built-in defaults");
            return std::nullopt;
        }
        json document;
        try {
            document = json::parse(in);
        } catch (const json::parse_error& e) {
            // what() is "[json.exception.parse_error.N] parse error at line L, column C: ...".
            std::string why = e.what();
            if (auto end = why.find("] "); end != std::string::npos) why.erase(0, end + 2);
            for (char& c : why)
                if (c == '\n' || c == '\r') c = ' ';
            engine::Log::Error(file_ + ": not valid JSON: " + why +
                               "; using the built-in defaults");
            return std::nullopt;
        }
        if (!document.is_object()) {
            engine::Log::Error(file_ + ": expected an object at the top level, got " +
                               std::string(document.type_name()) + "; using the built-in defaults");
            return std::nullopt;
        }
        return document;
    }

    // Each Read* returns whether `out` was set from the file. `drop` names what happens to the
    // record the field belongs to; without it the report says which default stays.
    bool ReadInt(const json& object, const std::string& path, const char* key, int min, int max,
                 int& out, const char* drop = nullptr) const {
        const json* value = Member(object, path, key, FormatNumber(out), drop);
        if (!value) return false;
        if (!value->is_number_integer() || value->get<double>() < min ||
            value->get<double>() > max) {
            Bad(path, key,
                "expected an integer from " + std::to_string(min) + " to " + std::to_string(max),
                *value, FormatNumber(out), drop);
            return false;
        }
        out = static_cast<int>(value->get<std::int64_t>());
        return true;
    }

    bool ReadFloat(const json& object, const std::string& path, const char* key, float min,
                   float max, float& out, const char* drop = nullptr) const {
        const json* value = Member(object, path, key, FormatNumber(out), drop);
        if (!value) return false;
        if (!value->is_number() || value->get<double>() < min || value->get<double>() > max) {
            Bad(path, key,
                "expected a number from " + FormatNumber(min) + " to " + FormatNumber(max), *value,
                FormatNumber(out), drop);
            return false;
        }
        out = value->get<float>();
        return true;
    }

    bool ReadString(const json& object, const std::string& path, const char* key, std::string& out,
                    const char* drop) const {
        const json* value = Member(object, path, key, "\"" + out + "\"", drop);
        if (!value) return false;
        if (!value->is_string() || value->get<std::string>().empty()) {
            Bad(path, key, "expected a text that is not empty", *value, "\"" + out + "\"", drop);
            return false;
        }
        out = value->get<std::string>();
        return true;
    }

    // A misspelt field name would otherwise be ignored silently; the game's own names keep
    // their historic spellings ("minLenght"), so a "corrected" one is a likely slip.
    void WarnUnknown(const json& object, const std::string& path,
                     std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : object.items()) {
            bool isKnown = false;
            for (std::string_view name : known) isKnown = isKnown || key == name;
            if (!isKnown)
                engine::Log::Warning(file_ + ": " + Join(path, key) + ": unknown field, ignored");
        }
    }

    static std::string Join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : path + "." + std::string(key);
    }

  private:
    const json* Member(const json& object, const std::string& path, const char* key,
                       const std::string& current, const char* drop) const {
        auto found = object.find(key);
        if (found == object.end()) {
            Report(Join(path, key), "missing; " + Consequence(current, drop));
            return nullptr;
        }
        return &*found;
    }

    void Bad(const std::string& path, const char* key, const std::string& expected, const json& got,
             const std::string& current, const char* drop) const {
        Report(Join(path, key),
               expected + ", got " + Describe(got) + "; " + Consequence(current, drop));
    }

    static std::string Consequence(const std::string& current, const char* drop) {
        return drop ? std::string(drop) : "using " + current;
    }

    std::string file_;
};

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

    std::string spritePath = Reader::Join(path, "sprite");
    auto sprite = entry.find("sprite");
    std::string image;
    float pixelsPerUnit = 100;
    if (sprite == entry.end()) {
        reader.Report(spritePath, std::string("missing; ") + kDrop);
        ok = false;
    } else if (!sprite->is_object()) {
        reader.Report(spritePath, "expected an object with image and pixelsPerUnit, got " +
                                      Describe(*sprite) + "; " + kDrop);
        ok = false;
    } else {
        reader.WarnUnknown(*sprite, spritePath, {"image", "pixelsPerUnit"});
        ok &= reader.ReadString(*sprite, spritePath, "image", image, kDrop);
        ok &=
            reader.ReadFloat(*sprite, spritePath, "pixelsPerUnit", 1, 10000, pixelsPerUnit, kDrop);
    }
    if (!ok) return std::nullopt;
    type.sprite = engine::Sprites::Load(image, pixelsPerUnit);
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
