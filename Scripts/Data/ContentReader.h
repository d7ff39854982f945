#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/render/Sprite.h"

// Reads one JSON content file and its fields, for every loader of the content folder. Each
// problem is written to the debug log as one error line, "FILE: FIELD: PROBLEM", quoting at most a
// short excerpt of the bad value, and a field that cannot be used keeps the value it had, which the
// caller set to its default. Nothing here throws, crashes or blocks, whatever the file holds: a
// folder, a pipe, an unreadable or huge file, any nesting, numbers beyond any range.
class ContentReader {
  public:
    explicit ContentReader(std::string file) : file_(std::move(file)) {}

    // The file's top-level object, or nothing (after one report) when the file cannot be used.
    std::optional<nlohmann::json> Open() const;

    void Report(const std::string& field, const std::string& problem) const;
    // Something the game can play, but that is likely a slip in the file: a warning line.
    void Warn(const std::string& field, const std::string& problem) const;

    // Whether `entry` is an object; when it is not, reports it with what happens (`drop`).
    bool IsObject(const nlohmann::json& entry, const std::string& path, const char* drop) const;

    // Each Read* returns whether `out` was set from the file. `drop` names what happens to the
    // record the field belongs to; without it the report says which default stays.
    bool ReadInt(const nlohmann::json& object, const std::string& path, const char* key, int min,
                 int max, int& out, const char* drop = nullptr) const;
    bool ReadFloat(const nlohmann::json& object, const std::string& path, const char* key,
                   float min, float max, float& out, const char* drop = nullptr) const;
    bool ReadString(const nlohmann::json& object, const std::string& path, const char* key,
                    std::string& out, const char* drop) const;
    bool ReadBool(const nlohmann::json& object, const std::string& path, const char* key, bool& out,
                  const char* drop = nullptr) const;
    // A sprite given as {"image": ..., "pixelsPerUnit": ...}; loaded only when both are good.
    bool ReadSprite(const nlohmann::json& object, const std::string& path, const char* key,
                    engine::SpritePtr& out, const char* drop) const;

    // A misspelt field name would otherwise be ignored silently; the game's own names keep
    // their historic spellings ("minLenght"), so a "corrected" one is a likely slip.
    void WarnUnknown(const nlohmann::json& object, const std::string& path,
                     std::initializer_list<std::string_view> known) const;

    // "path.key", or "key" at the top level.
    static std::string Join(const std::string& path, std::string_view key);
    // A value as it appears in the file, shortened so a report stays one readable line.
    static std::string Describe(const nlohmann::json& value);
    static std::string FormatNumber(double value);

    // Limits no hand-written content comes near; past them a file is refused as a whole.
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    static constexpr int kMaxDepth = 32;

  private:
    const nlohmann::json* Member(const nlohmann::json& object, const std::string& path,
                                 const char* key, const std::string& current,
                                 const char* drop) const;
    void Bad(const std::string& path, const char* key, const std::string& expected,
             const nlohmann::json& got, const std::string& current, const char* drop) const;
    // Reports a problem of the whole file, which then gives way to the built-in defaults.
    void Refuse(const std::string& field, const std::string& problem) const;
    std::optional<std::string> ReadText() const;

    std::string file_;
};
