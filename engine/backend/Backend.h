#pragma once

#include <string>
#include <vector>

#include "engine/backend/DrawnText.h"
#include "engine/core/Math.h"

namespace engine {

class AudioOutput;
class Scene;

// What the frame loop needs from a platform: input, a frame duration, drawing, sound, links and
// screenshots. The loop (Loop.h) and the automation runner only ever talk to this interface, so
// the game runs the same in a window and headless. One backend exists at a time; it registers
// itself for Platform (Platform.h) while it lives.
class Backend {
  public:
    Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend();

    // The backend that is running, or null.
    static Backend* Current() { return current_; }

    // Pumps the platform's events and feeds engine::Pointer (and engine::Screen on a resize).
    // Each press and each release gets a frame of its own, so the UI sees even the quickest tap.
    // False when the user asked to quit.
    virtual bool PollEvents() = 0;
    // True while the game is in the background and takes no steps. A backend that can wait
    // inside PollEvents until it is back never returns paused; one that cannot (a browser page)
    // returns with this set, and the frame loop skips the step.
    virtual bool Paused() const { return false; }
    // The duration, in seconds, of the frame about to be stepped.
    virtual float FrameTime() = 0;
    // Draws the scene as it stands after the frame.
    virtual void Present(Scene& scene) = 0;
    // Saves the last presented frame as a PNG; false, with the reason in `why`, when it cannot.
    virtual bool SaveScreenshot(const std::string& path, std::string& why) = 0;
    // Draws `scene` as it stands and measures every label it shows, in drawing order, into
    // `texts`; false, with the reason in `why`, for a backend that cannot draw.
    virtual bool MeasureTexts(Scene& /*scene*/, std::vector<DrawnText>& texts, std::string& why) {
        texts.clear();
        why = "this backend draws nothing to measure";
        return false;
    }
    // The screen (or window) size in pixels.
    virtual Vec2 ScreenSize() const = 0;
    // Hands a web link to the system (recorded, not opened, where there is no system to ask).
    virtual void OpenUrl(const std::string& url) = 0;
    // Where sound sources play.
    virtual AudioOutput& audio() = 0;

  private:
    static inline Backend* current_ = nullptr;
};

}  // namespace engine
