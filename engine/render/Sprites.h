#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

// The file `name` in the folder `root`: `name` itself when root is empty or name is absolute.
// Every file the engine reads from the content folder (images, sounds, fonts) is found this way.
std::string JoinContentPath(const std::string& root, const std::string& name);
// Why the file at `path`, named by content, may not be read: empty when it is a plain file inside
// the folder `root` once every symbolic link is followed; otherwise "lies outside the content
// folder", "is not a plain file" or "cannot be found". A content file never reaches beyond its
// folder, nor makes the game wait on a pipe or read a device.
std::string ContentFileProblem(const std::string& root, const std::string& path);

// The sprite registry: one shared Sprite per (image, pixels per unit, pivot). Images are named
// relative to the content folder. The engine reads no image files itself; a backend that can
// decode images installs a size reader so sprites know their pixel size (without one, sizes stay
// 0 and sprites draw with no area).
class Sprites {
  public:
    // Returns the pixel size of the image file at `path` (the content root joined with the image
    // name), in the pixels that `pixelsPerUnit` counts, or nothing when the file cannot be read.
    using SizeReader = std::function<std::optional<Vec2>(const std::string& path)>;

    // Both forget the sprites made so far, so later loads pick up the new folder or reader.
    static void SetContentRoot(std::string path);
    static void SetSizeReader(SizeReader reader);
    static const std::string& contentRoot();

    // The file behind `image`: the content root joined with it.
    static std::string PathOf(const std::string& image);

    // The shared sprite for the whole of `image`. An empty name gives null; a pixels-per-unit that
    // is not positive falls back to 100; an image the reader cannot read keeps size 0. Each of
    // these is logged. Loading a sprite made before allocates nothing.
    static SpritePtr Load(std::string_view image, float pixelsPerUnit = 100,
                          Vec2 pivot = {0.5f, 0.5f});
};

}  // namespace engine
