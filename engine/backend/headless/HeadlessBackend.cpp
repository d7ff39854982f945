#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/input/Screen.h"

namespace engine {

HeadlessBackend::HeadlessBackend(float frameTime) : frameTime_(frameTime) {
    Screen::SetSize(kScreenSize.x, kScreenSize.y);
    Audio::SetOutput(&audio_);
}

HeadlessBackend::~HeadlessBackend() {
    Audio::SetOutput(nullptr);
}

bool HeadlessBackend::SaveScreenshot(const std::string& path, std::string& why) {
    why = "the headless backend draws nothing, so it has no frame to save as " + path;
    return false;
}

}  // namespace engine
