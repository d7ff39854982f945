#pragma once

#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Scripts/Extensions/NumberText.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"

// The checked reading of the content folder's JSON files, shared by every loader.
namespace content {

using nlohmann::json;

constexpr int kMaxAmount = 100'000'000;  // any price, count or wallet value

// A value as it appears in the file, shortened so a report stays one readable line.
inline std::string Describe(const json& value) {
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
    // Something the game can play, but that is likely a slip in the file.
    void Warn(const std::string& field, const std::string& problem) const {
        engine::Log::Warning(file_ + ": " + field + ": " + problem);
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

    bool ReadBool(const json& object, const std::string& path, const char* key, bool& out,
                  const char* drop = nullptr) const {
        const json* value = Member(object, path, key, out ? "true" : "false", drop);
        if (!value) return false;
        if (!value->is_boolean()) {
            Bad(path, key, "expected true or false", *value, out ? "true" : "false", drop);
            return false;
        }
        out = value->get<bool>();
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

    // A sprite given as {"image": ..., "pixelsPerUnit": ...}; loaded only when both are good.
    bool ReadSprite(const json& object, const std::string& path, const char* key,
                    engine::SpritePtr& out, const char* drop) const {
        const std::string spritePath = Join(path, key);
        auto sprite = object.find(key);
        if (sprite == object.end()) {
            Report(spritePath, std::string("missing; ") + drop);
            return false;
        }
        if (!sprite->is_object()) {
            Report(spritePath, "expected an object with image and pixelsPerUnit, got " +
                                   Describe(*sprite) + "; " + drop);
            return false;
        }
        WarnUnknown(*sprite, spritePath, {"image", "pixelsPerUnit"});
        std::string image;
        float pixelsPerUnit = 100;
        bool ok = ReadString(*sprite, spritePath, "image", image, drop);
        ok &= ReadFloat(*sprite, spritePath, "pixelsPerUnit", 1, 10000, pixelsPerUnit, drop);
        if (ok) out = engine::Sprites::Load(image, pixelsPerUnit);
        return ok;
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

}  // namespace content
