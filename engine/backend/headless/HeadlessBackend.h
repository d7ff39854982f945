#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/backend/Backend.h"
#include "engine/core/Log.h"

namespace engine {

// A backend with no window and no sound device, for tests, automation and machines without a
// display: every frame lasts exactly `frameTime` seconds (so a seeded run repeats exactly), the
// screen is 1080 x 1920, sounds and links are recorded instead of played and opened, and nothing
// is drawn. It never asks to quit.
class HeadlessBackend : public Backend {
  public:
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;
    static constexpr Vec2 kScreenSize{1080, 1920};

    // Sets engine::Screen to the headless screen and makes its recorder the audio output. A frame
    // time that is not a positive, finite number falls back to kDefaultFrameTime with a warning.
    explicit HeadlessBackend(float frameTime = kDefaultFrameTime);
    ~HeadlessBackend() override;

    bool PollEvents() override { return true; }
    float FrameTime() override { return frameTime_; }
    void Present(Scene&) override {}
    bool SaveScreenshot(const std::string& path, std::string& why) override;
    Vec2 ScreenSize() const override { return kScreenSize; }
    // With no system to hand it to, the link is recorded and logged.
    void OpenUrl(const std::string& url) override {
        openedUrls_.push_back(url);
        Log::Info("Link opened: " + url);
    }
    AudioOutput& audio() override { return audio_; }

    // Every link opened so far, in order.
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    // What was played, for tests.
    const RecordingAudioOutput& recordedAudio() const { return audio_; }

  private:
    float frameTime_;
    RecordingAudioOutput audio_;
    std::vector<std::string> openedUrls_;
};

}  // namespace engine
