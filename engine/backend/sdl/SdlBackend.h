#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"

namespace engine {

struct SdlBackendOptions {
    // The window's size in screen points; the game keeps its 9:16 shape inside any size.
    int windowWidth = 540;
    int windowHeight = 960;
    // Draw with the software renderer even where an accelerated one exists (repeatable pixels).
    bool softwareRenderer = false;
    // The folder images, sounds and fonts are named relative to; empty keeps engine::Sprites' one.
    std::string contentRoot;
    std::string title = "Deepcast";
    // The labels' font, relative to the content folder; empty (or unreadable, with a warning)
    // uses DejaVu Sans.
    std::string font;
    // Images drawn as nine-slices when a UI image stretches them: the image name (as a Sprite
    // names it) and the inset, in image pixels, of the corners that keep their size.
    std::map<std::string, int> nineSliceInsets;
    // Stop stepping and mute while the window is in the background. Automation in a window may
    // turn this off so a script never waits for the user to click back into it.
    bool pauseWhenUnfocused = true;
    // Seconds of every frame, stepped as fast as frames are drawn, so a scripted run repeats and
    // does not wait on the clock; 0 or less: frames last as long as they take on the clock.
    float fixedFrameTime = 0;
};

// A window drawn with SDL2: the world through the main camera, the UI canvases on top, sound
// through SDL2_mixer. Returns null, with the reason in `why`, when no display can be opened (the
// program can then run headless); SDL's offscreen and dummy video drivers count as no display
// unless SDL_VIDEODRIVER asks for them by name.
std::unique_ptr<Backend> CreateSdlBackend(const SdlBackendOptions& options, std::string& why);

}  // namespace engine
