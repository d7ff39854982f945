/*
 * Opens a JSON file, checks it as a whole and then reads single fields with type and range checks.
 * Open comes first: it gets the text from ReadText, walks it with Probe to catch syntax errors and
 * deep nesting, and only then builds the document. Callers pass parts of that document to the Read
 * methods, which look a field up, report a problem and write `out` only on success. The reader
 * itself holds just the file name for the log lines, so one instance serves a whole document.
 */
#include "Scripts/Data/ContentReader.h"

#include <vector>

#include "Scripts/Extensions/NumberText.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"

using nlohmann::json;

namespace {

// Error texts of the JSON parser quote the token they stopped at, which may be the rest of the
// file; a report keeps the start of it.
// `text` cut to at most `length` bytes.
std::string Excerpt(std::string text, std::size_t length) {
    // `length` must be at least 3, or the subtraction below wraps round to a huge number.
    if (text.size() <= length) return text;
    // Cut on a character boundary, so the line stays valid UTF-8.
    std::size_t cut = length - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
    // With a length of 40 the cut starts at byte 37. If a three-byte character fills bytes 36 to
    // 38, the cut moves back to 36 and the result is 39 bytes long.
    return text.substr(0, cut) + "...";
}

// Walks a document without building it, to name the field where it breaks, and to stop a nesting
// deeper than any content needs before anything recursive (printing, comparing) meets it.
class Probe : public nlohmann::json_sax<json> {
  public:
    std::string problem;
    std::string field;  // where the problem is; empty at the top level

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    // The name is kept until its value is complete, so an error inside the value can still be
    // traced to it.
    bool key(string_t& name) override {
        frames_.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // what() is "[json.exception.KIND.N] message".
        std::string why = e.what();
        if (auto end = why.find("] "); end != std::string::npos) why.erase(0, end + 2);
        Fail("not valid JSON: " + engine::Log::Escape(why, 200));
        return false;
    }

  private:
    // One object or array that is still open. `index` counts the finished elements and so is the
    // position of the one being read.
    struct Frame {
        bool array;
        std::size_t index = 0;
        std::string key;  // the field being read; empty between fields
    };

    // Marks a value as complete in the container around it, be it a scalar or a container that has
    // just closed. At the top level there is no container to update.
    bool Value() {
        if (frames_.empty()) return true;
        Frame& top = frames_.back();
        if (top.array)
            ++top.index;
        else
            top.key.clear();
        return true;
    }
    // The size is tested before the push, so 32 levels pass and the 33rd is refused. Returning
    // false stops the parser.
    bool Open(bool array) {
        if (frames_.size() >= ContentReader::kMaxDepth) {
            Fail("nested deeper than " + std::to_string(ContentReader::kMaxDepth) + " levels");
            return false;
        }
        frames_.push_back({array, 0, {}});
        return true;
    }
    // Pops first, because the closed container is itself a finished value of its parent.
    bool Close() {
        frames_.pop_back();
        return Value();
    }
    // Builds the path from the outermost frame inwards. If the second entry of "heroes" breaks at
    // its "damage", the frames hold the key heroes, the index 1 and the key damage, which gives
    // heroes[1].damage. `field` is appended to, so this may run only once per probe; the parse
    // ends with the first failure.
    void Fail(std::string why) {
        problem = std::move(why);
        for (const Frame& frame : frames_) {
            if (frame.array)
                field.append("[").append(std::to_string(frame.index)).append("]");
            else if (!frame.key.empty())
                field = ContentReader::Join(field, engine::Log::Escape(frame.key, 40));
        }
    }

    std::vector<Frame> frames_;
};

}  // namespace

std::optional<std::string> ContentReader::ReadText() const {
    engine::FileRefusal refusal{};
    std::optional<std::string> text = engine::ReadBoundedFile(file_, kMaxFileBytes, refusal);
    if (!text) Refuse("", refusal.Describe(kMaxFileBytes));
    return text;
}

// The text is parsed twice: the first pass keeps no values but knows the place of an error, and
// the second builds the document, by then known to be at most 32 levels deep.
std::optional<json> ContentReader::Open() const {
    std::optional<std::string> text = ReadText();
    if (!text) return std::nullopt;
    Probe probe;
    if (!json::sax_parse(*text, &probe)) {
        Refuse(probe.field, probe.problem);
        return std::nullopt;
    }
    // The probe accepted it, so this parse succeeds.
    json document = json::parse(*text, nullptr, false);
    if (!document.is_object()) {
        Refuse("", "expected an object at the top level, got " + std::string(document.type_name()));
        return std::nullopt;
    }
    return document;
}

void ContentReader::Refuse(const std::string& field, const std::string& problem) const {
    engine::Log::Error(file_ + ": " + (field.empty() ? "" : field + ": ") + problem +
                       "; using the built-in defaults");
}

void ContentReader::Report(const std::string& field, const std::string& problem) const {
    engine::Log::Error(file_ + ": " + field + ": " + problem);
}

void ContentReader::Warn(const std::string& field, const std::string& problem) const {
    engine::Log::Warning(file_ + ": " + field + ": " + problem);
}

// `out` must hold its default on entry, since without a `drop` the report quotes it as the value
// that stays. The limits are inclusive and compared as double, which holds every 32-bit int
// exactly; a cast to int before the check could wrap a huge number into range.
bool ContentReader::ReadInt(const json& object, const std::string& path, const char* key, int min,
                            int max, int& out, const char* drop) const {
    const json* value = Member(object, path, key, FormatNumber(out), drop);
    if (!value) return false;
    if (!value->is_number_integer() || value->get<double>() < min || value->get<double>() > max) {
        Bad(path, key,
            "expected an integer from " + std::to_string(min) + " to " + std::to_string(max),
            *value, FormatNumber(out), drop);
        return false;
    }
    out = static_cast<int>(value->get<std::int64_t>());
    return true;
}

// Whole numbers are accepted too, so 3 reads as 3.0. The check runs on the double, so 1e300 is
// refused before it is narrowed to float.
bool ContentReader::ReadFloat(const json& object, const std::string& path, const char* key,
                              float min, float max, float& out, const char* drop) const {
    const json* value = Member(object, path, key, FormatNumber(out), drop);
    if (!value) return false;
    if (!value->is_number() || value->get<double>() < min || value->get<double>() > max) {
        Bad(path, key, "expected a number from " + FormatNumber(min) + " to " + FormatNumber(max),
            *value, FormatNumber(out), drop);
        return false;
    }
    out = value->get<float>();
    return true;
}

bool ContentReader::ReadString(const json& object, const std::string& path, const char* key,
                               std::string& out, const char* drop) const {
    const json* value = Member(object, path, key, "\"" + out + "\"", drop);
    if (!value) return false;
    if (!value->is_string() || value->get<std::string>().empty()) {
        Bad(path, key, "expected a text that is not empty", *value, "\"" + out + "\"", drop);
        return false;
    }
    out = value->get<std::string>();
    return true;
}

bool ContentReader::ReadBool(const json& object, const std::string& path, const char* key,
                             bool& out, const char* drop) const {
    const char* current = out ? "true" : "false";
    const json* value = Member(object, path, key, current, drop);
    if (!value) return false;
    if (!value->is_boolean()) {
        Bad(path, key, "expected true or false", *value, current, drop);
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool ContentReader::IsObject(const json& entry, const std::string& path, const char* drop) const {
    if (entry.is_object()) return true;
    Report(path, "expected an object, got " + Describe(entry) + "; " + drop);
    return false;
}

// `out` is replaced only when both fields are good. The result speaks of the fields alone, not of
// what Sprites::Load returns.
bool ContentReader::ReadSprite(const json& object, const std::string& path, const char* key,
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
    // Not a default: a missing pixelsPerUnit clears `ok`, and then this 100 is never used.
    float pixelsPerUnit = 100;
    bool ok = ReadString(*sprite, spritePath, "image", image, drop);
    ok &= ReadFloat(*sprite, spritePath, "pixelsPerUnit", 1, 10000, pixelsPerUnit, drop);
    if (ok) out = engine::Sprites::Load(image, pixelsPerUnit);
    return ok;
}

// Looks at one level only; a nested object needs its own call, as ReadSprite makes for a sprite.
void ContentReader::WarnUnknown(const json& object, const std::string& path,
                                std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : object.items()) {
        bool isKnown = false;
        for (std::string_view name : known) isKnown = isKnown || key == name;
        if (!isKnown)
            engine::Log::Warning(file_ + ": " + Join(path, engine::Log::Escape(key, 40)) +
                                 ": unknown field, ignored");
    }
}

std::string ContentReader::Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Strings keep their quotes, so 5 and "5" look different in a report. Without the replace handler,
// dump would throw on invalid UTF-8.
std::string ContentReader::Describe(const json& value) {
    // In ASCII, with every control and other character escaped, so the line stays one line
    // of what the file says.
    return Excerpt(value.dump(-1, ' ', true, json::error_handler_t::replace), 40);
}

// The leading :: picks the free function; without it the method would call itself without end.
std::string ContentReader::FormatNumber(double value) {
    return ::FormatNumber(value);
}

// Returns a pointer into `object`, valid only while that object lives unchanged. A field given as
// null counts as present, and the caller's type test then turns it down.
const json* ContentReader::Member(const json& object, const std::string& path, const char* key,
                                  const std::string& current, const char* drop) const {
    auto found = object.find(key);
    if (found == object.end()) {
        Report(Join(path, key), "missing; " + (drop ? std::string(drop) : "using " + current));
        return nullptr;
    }
    return &*found;
}

// Gives, for example, "heroes[1].damage: expected an integer from 0 to 100000000, got -5; this
// hero kind is left out". With a null `drop` it ends in "using" and the current value.
void ContentReader::Bad(const std::string& path, const char* key, const std::string& expected,
                        const json& got, const std::string& current, const char* drop) const {
    Report(Join(path, key), expected + ", got " + Describe(got) + "; " +
                                (drop ? std::string(drop) : "using " + current));
}
