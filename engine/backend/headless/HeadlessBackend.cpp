#include "engine/backend/headless/HeadlessBackend.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {

// A frame must move time forward by a real amount, or waits and tweens never end.
float CheckedFrameTime(float frameTime) {
    if (frameTime > 0 && std::isfinite(frameTime)) return frameTime;
    Log::Warning("A headless frame time of " + std::to_string(frameTime) +
                 " s is not a positive duration; frames last 1/60 s");
    return HeadlessBackend::kDefaultFrameTime;
}

}  // namespace

HeadlessBackend::HeadlessBackend(float frameTime) : frameTime_(CheckedFrameTime(frameTime)) {
    Screen::SetSize(kScreenSize.x, kScreenSize.y);
    Audio::SetOutput(&audio_);
}

HeadlessBackend::~HeadlessBackend() {
    // Another backend made after this one may own the output now.
    if (&Audio::output() == &audio_) Audio::SetOutput(nullptr);
}

bool HeadlessBackend::SaveScreenshot(const std::string& path, std::string& why) {
    why = "the headless backend draws nothing, so it has no frame to save as " + path;
    return false;
}

}  // namespace engine
