/*
 * Loads sprites by image name and hands out one shared sprite per combination of name, pixels per
 * unit and pivot. The content root, the size reader and the cache live in a single registry, and
 * changing either of the first two empties the cache. Two free helpers build paths under the root
 * and check that a file really lies inside it.
 */
#include "engine/render/Sprites.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>
#include <tuple>

#include "engine/core/Log.h"

namespace engine {

namespace {

using Key = std::tuple<std::string, float, float, float>;
// Looks a sprite up without copying its name.
using KeyView = std::tuple<std::string_view, float, float, float>;

struct Registry {
    std::string root = "content";
    Sprites::SizeReader reader;
    std::map<Key, SpritePtr, std::less<>> sprites;
};

// Built on first use, so it is ready even when called while other statics are being initialised.
Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void Sprites::SetContentRoot(std::string path) {
    registry().root = std::move(path);
    // Cached sizes were read under the old root. Sprites already handed out stay alive through
    // their shared pointers but keep their old data.
    registry().sprites.clear();
}

void Sprites::SetSizeReader(SizeReader reader) {
    registry().reader = std::move(reader);
    // Sprites loaded earlier may have no size; clearing makes the next load ask the new reader.
    registry().sprites.clear();
}

const std::string& Sprites::contentRoot() {
    return registry().root;
}

std::string JoinContentPath(const std::string& root, const std::string& name) {
    // A name starting with a slash is taken as a full path and bypasses the root.
    if (root.empty() || name.starts_with('/')) return name;
    return root.ends_with('/') ? root + name : root + "/" + name;
}

// Returns the problem as the end of a sentence, or an empty string when there is none.
std::string ContentFileProblem(const std::string& root, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolving both paths removes ".." parts and symbolic links, so a link inside the folder that
    // points elsewhere is judged by its target. It fails if the path does not exist.
    const fs::path folder = fs::canonical(root.empty() ? "." : root, ec);
    if (ec) return "cannot be found (the content folder: " + ec.message() + ")";
    const fs::path file = fs::canonical(path, ec);
    if (ec) return "cannot be found (" + ec.message() + ")";
    // A path inside the folder starts with all of the folder's parts.
    const auto [mismatch, ignored] =
        std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    // Comparing whole parts keeps "content2/a.png" from passing as inside "content".
    if (mismatch != folder.end()) return "lies outside the content folder";
    if (!fs::is_regular_file(file, ec)) return "is not a plain file";
    return "";
}

std::string Sprites::PathOf(const std::string& image) {
    return JoinContentPath(registry().root, image);
}

SpritePtr Sprites::Load(std::string_view name, float pixelsPerUnit, Vec2 pivot) {
    if (name.empty()) {
        Log::Warning("A sprite was requested without an image name");
        return nullptr;
    }
    if (!(pixelsPerUnit > 0)) {
        Log::Warning("Sprite " + std::string(name) +
                     ": pixels per unit must be positive, using 100");
        // Replaced before the lookup, so a request with 0 shares its entry with one for 100.
        pixelsPerUnit = 100;
    }
    Registry& r = registry();
    if (auto found = r.sprites.find(KeyView{name, pixelsPerUnit, pivot.x, pivot.y});
        found != r.sprites.end())
        return found->second;

    std::string image(name);
    Key key{image, pixelsPerUnit, pivot.x, pivot.y};
    auto sprite = std::make_shared<Sprite>();
    sprite->image = image;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->pivot = pivot;
    if (r.reader) {
        if (std::optional<Vec2> size = r.reader(PathOf(image)))
            sprite->size = *size;
        else
            Log::Warning("Image " + PathOf(image) + " cannot be read; its sprite has no size");
    }
    // Stored even when the size could not be read, so the same request neither reads nor warns
    // again until the cache is cleared.
    r.sprites.emplace(std::move(key), sprite);
    return sprite;
}

}  // namespace engine
