#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/audio/AudioOutput.h"
#include "engine/backend/sdl/FrameDrawer.h"
#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr double kCappedFrameSeconds = 1.0 / 60;
// A stall (a dragged window, a breakpoint) must not become one giant game step.
constexpr float kMaxFrameSeconds = 0.1f;
constexpr float kMinFrameSeconds = 0.001f;
// The size given to sprites whose image cannot be read, so their magenta square shows.
constexpr float kPlaceholderPixels = 100;
// How long a paused window sleeps between looks at its events.
constexpr int kPausedWaitMs = 250;

// The pixel size in a PNG file's header, read without decoding the image; nothing for a file
// that is not a PNG.
std::optional<Vec2> PngSize(const std::string& path) {
    // The signature, then the first chunk, which is always IHDR: its length, its name, and then
    // the width and height as big-endian 32-bit numbers.
    constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char header[24];
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return std::nullopt;
    const bool read = SDL_RWread(file, header, sizeof header, 1) == 1;
    SDL_RWclose(file);
    if (!read || std::memcmp(header, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto number = [&](int at) {
        return static_cast<float>(static_cast<std::uint32_t>(header[at]) << 24 |
                                  static_cast<std::uint32_t>(header[at + 1]) << 16 |
                                  static_cast<std::uint32_t>(header[at + 2]) << 8 | header[at + 3]);
    };
    Vec2 size{number(16), number(20)};
    if (!(size.x > 0 && size.y > 0)) return std::nullopt;
    return size;
}

// Frame durations from the performance counter. Without vsync it also holds each frame to
// kCappedFrameSeconds, so the game does not spin the processor at thousands of frames a second.
// Some drivers report vsync and then present at once; a run of frames too quick for any display
// turns the cap on for them too.
class FrameClock {
  public:
    explicit FrameClock(bool vsync)
        : vsync_(vsync), ticksPerSecond_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

    // Waits out the rest of the frame when nothing else paces it, then measures the frame.
    void Tick() {
        if (!started_) {
            Restart();
            return;
        }
        if (!vsync_) {
            for (Uint64 now = SDL_GetPerformanceCounter(); now < due_;
                 now = SDL_GetPerformanceCounter()) {
                double remainingMs = static_cast<double>(due_ - now) * 1000.0 / ticksPerSecond_;
                // Sleep most of the wait; the last millisecond is spun, as sleeps overshoot.
                SDL_Delay(remainingMs > 2 ? static_cast<Uint32>(remainingMs - 1) : 0);
            }
        }
        Uint64 now = SDL_GetPerformanceCounter();
        // The next frame is due a period after this one was, not after the wait ended, so a wait
        // that overran (a busy machine wakes a sleeper late) does not slow every later frame; a
        // frame later than a whole period starts the count again.
        due_ = now - due_ < period() ? due_ + period() : now + period();
        float seconds = static_cast<float>(static_cast<double>(now - last_) / ticksPerSecond_);
        last_ = now;
        lastFrame_ = std::clamp(seconds, kMinFrameSeconds, kMaxFrameSeconds);
        if (vsync_) CheckVsync(seconds);
    }
    // The next frame lasts one nominal frame, whatever time went by (a pause, start-up).
    void Restart() {
        started_ = true;
        lastFrame_ = static_cast<float>(kCappedFrameSeconds);
        last_ = SDL_GetPerformanceCounter();
        due_ = last_ + period();
    }
    float lastFrame() const { return lastFrame_; }

  private:
    static constexpr float kFasterThanAnyDisplay = 1.0f / 400;
    static constexpr int kQuickFramesBeforeCap = 10;

    void CheckVsync(float seconds) {
        quickFrames_ = seconds < kFasterThanAnyDisplay ? quickFrames_ + 1 : 0;
        if (quickFrames_ < kQuickFramesBeforeCap) return;
        vsync_ = false;
        Log::Info("The display does not wait for vsync; frames are capped at 60 a second");
    }

    Uint64 period() const { return static_cast<Uint64>(kCappedFrameSeconds * ticksPerSecond_); }

    bool vsync_;
    double ticksPerSecond_;
    bool started_ = false;
    Uint64 last_ = 0;
    Uint64 due_ = 0;  // when the next frame may start, without vsync
    float lastFrame_ = static_cast<float>(kCappedFrameSeconds);
    int quickFrames_ = 0;
};

// SDL's video and PNG decoding, shut down when the backend goes.
struct SdlSession {
    SdlSession() = default;
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
    ~SdlSession() {
        IMG_Quit();
        SDL_Quit();
    }
};

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

class SdlBackend : public Backend {
  public:
    SdlBackend(const SdlBackendOptions& options, std::unique_ptr<SdlSession> session,
               WindowPtr window, RendererPtr renderer, bool vsync);
    ~SdlBackend() override;

    bool PollEvents() override;
    bool Paused() const override { return muted_; }
    float FrameTime() override { return fixedFrameTime_ > 0 ? fixedFrameTime_ : clock_.lastFrame(); }
    void Present(Scene& scene) override;
    bool SaveScreenshot(const std::string& path, std::string& why) override;
    bool MeasureTexts(Scene& scene, std::vector<DrawnText>& texts, std::string& why) override;
    Vec2 ScreenSize() const override {
        return {static_cast<float>(box_.width), static_cast<float>(box_.height)};
    }
    void OpenUrl(const std::string& url) override;
    AudioOutput& audio() override { return audio_; }

  private:
    // False for a quit request.
    bool Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void UpdateLayout();
    // An output pixel of the renderer to game screen pixels.
    Vec2 FromOutput(float x, float y) const { return box_.ToScreen({x, y}); }
    // A mouse position in window points to game screen pixels.
    Vec2 FromWindowPoint(int x, int y) const;
    bool paused() const { return pauseWhenUnfocused_ && (!focused_ || minimized_ || hidden_); }
    void SetPaused(bool paused);

    // Declared in the order they are made; they go in reverse (textures before the renderer,
    // the renderer before the window, SDL last).
    std::unique_ptr<SdlSession> session_;
    WindowPtr window_;
    RendererPtr renderer_;
    FrameDrawer drawer_;
    SdlAudio audio_;
    FrameClock clock_;
    FrameData frame_;  // the frame last presented, drawn again for screenshots and repaints
    bool presented_ = false;
    Letterbox box_;
    int outputWidth_ = 0, outputHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool pauseWhenUnfocused_;
    float fixedFrameTime_;
    bool focused_ = true;  // a window manager may never say so; assume the window starts in front
    bool minimized_ = false;
    bool hidden_ = false;  // a browser tab out of sight, which need not lose the focus
    bool muted_ = false;
    std::optional<SDL_FingerID> finger_;  // the touch acting as the primary pointer
};

SdlBackend::SdlBackend(const SdlBackendOptions& options, std::unique_ptr<SdlSession> session,
                       WindowPtr window, RendererPtr renderer, bool vsync)
    : session_(std::move(session)),
      window_(std::move(window)),
      renderer_(std::move(renderer)),
      drawer_(renderer_.get(), {Sprites::contentRoot(), options.font, options.nineSliceInsets}),
      audio_(Sprites::contentRoot()),
      clock_(vsync),
      pauseWhenUnfocused_(options.pauseWhenUnfocused),
      fixedFrameTime_(std::isfinite(options.fixedFrameTime) ? options.fixedFrameTime : 0) {
    UpdateLayout();
    Audio::SetOutput(&audio_);
    // Sprites learn their size from a PNG's header, so an image is decoded only once it is drawn
    // (the first frame decodes only what it shows); any other file is decoded to be measured.
    Sprites::SetSizeReader([this](const std::string& path) -> std::optional<Vec2> {
        // A file the drawer refuses to read is drawn as the placeholder.
        if (!ContentFileProblem(Sprites::contentRoot(), path).empty())
            return Vec2{kPlaceholderPixels, kPlaceholderPixels};
        if (std::optional<Vec2> size = PngSize(path)) return size;
        const TextureCache::Entry& image = drawer_.textures().Get(path);
        if (!image.texture) return Vec2{kPlaceholderPixels, kPlaceholderPixels};
        return Vec2{static_cast<float>(image.width), static_cast<float>(image.height)};
    });
    Text::SetMeasure([this](const std::string& plain, float fontSize, bool bold) {
        return drawer_.MeasureText(plain, fontSize, bold);
    });
}

SdlBackend::~SdlBackend() {
    Text::SetMeasure(nullptr);
    Sprites::SetSizeReader(nullptr);
    if (&Audio::output() == &audio_) Audio::SetOutput(nullptr);
}

void SdlBackend::UpdateLayout() {
    SDL_GetRendererOutputSize(renderer_.get(), &outputWidth_, &outputHeight_);
    SDL_GetWindowSize(window_.get(), &windowWidth_, &windowHeight_);
    box_ = Letterbox::Fit(outputWidth_, outputHeight_);
    Screen::SetSize(static_cast<float>(box_.width), static_cast<float>(box_.height));
}

Vec2 SdlBackend::FromWindowPoint(int x, int y) const {
    // On high-density screens the output has more pixels than the window has points.
    float sx = windowWidth_ > 0 ? float(outputWidth_) / float(windowWidth_) : 1;
    float sy = windowHeight_ > 0 ? float(outputHeight_) / float(windowHeight_) : 1;
    return FromOutput(float(x) * sx, float(y) * sy);
}

void SdlBackend::SetPaused(bool paused) {
    if (paused == muted_) return;
    muted_ = paused;
    audio_.SetMuted(paused);
    Log::Info(paused ? "The window is in the background: the game is paused"
                     : "The window is back: the game resumes");
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateLayout();
            drawer_.Invalidate();  // a window of a new size starts with new pixels
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            minimized_ = false;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            break;
        default:
            break;
    }
}

bool SdlBackend::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            minimized_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimized_ = false;
            break;
        // Touches also arrive as mouse events; they are taken from the finger events instead.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                Pointer::Set(event.type == SDL_MOUSEBUTTONDOWN,
                             FromWindowPoint(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                Pointer::Set(Pointer::held(), FromWindowPoint(event.motion.x, event.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& touch = event.tfinger;
            if (event.type == SDL_FINGERDOWN && !finger_) finger_ = touch.fingerId;
            if (!finger_ || *finger_ != touch.fingerId) break;
            bool held = event.type != SDL_FINGERUP;
            // Finger positions are fractions of the window.
            Pointer::Set(held,
                         FromOutput(touch.x * float(outputWidth_), touch.y * float(outputHeight_)));
            if (!held) finger_.reset();
            break;
        }
        default:
            break;
    }
    return true;
}

bool SdlBackend::PollEvents() {
    SDL_Event event;
    // engine::Pointer holds one state a frame, so a press and its release taken in one poll (a
    // quick click or tap) would never be seen held. Each press or release ends the poll; the
    // events after it stay queued for the next frame. (SDL_PollEvent would leave the end marker
    // of its poll cycle queued in front of them, and the next frame would see none.)
    SDL_PumpEvents();
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        bool wasHeld = Pointer::held();
        if (!Handle(event)) return false;
        if (Pointer::held() != wasHeld) break;
    }
    if (paused()) {
        // In the background the game takes no steps at all and only repaints its last frame
        // when asked; it wakes for events only, so it costs nothing meanwhile.
        SetPaused(true);
#ifdef __EMSCRIPTEN__
        // A browser page cannot wait inside a frame: the frame loop sees Paused() and skips
        // the step, and the browser calls again on its next display frame.
        return true;
#else
        while (paused()) {
            if (!SDL_WaitEventTimeout(&event, kPausedWaitMs)) continue;
            if (!Handle(event)) return false;
            if (event.type == SDL_WINDOWEVENT && presented_) {
                drawer_.Draw(frame_, box_);
                SDL_RenderPresent(renderer_.get());
            }
        }
#endif
    }
    if (muted_) {
        SetPaused(false);
        clock_.Restart();
        return true;
    }
    if (fixedFrameTime_ <= 0) clock_.Tick();
    return true;
}

void SdlBackend::Present(Scene& scene) {
    frame_.Collect(scene);
    drawer_.Draw(frame_, box_);
    SDL_RenderPresent(renderer_.get());
    drawer_.EndFrame();
    presented_ = true;
}

bool SdlBackend::SaveScreenshot(const std::string& path, std::string& why) {
    if (!presented_) {
        why = "no frame has been drawn yet";
        return false;
    }
    // What was presented is gone from the back buffer once shown; draw the same frame again
    // and read it back before anything presents it.
    drawer_.Draw(frame_, box_);
    SDL_RenderSetViewport(renderer_.get(), nullptr);
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, outputWidth_, outputHeight_, 24, SDL_PIXELFORMAT_RGB24);
    bool saved = shot &&
                 SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                      shot->pitch) == 0 &&
                 IMG_SavePNG(shot, path.c_str()) == 0;
    if (!saved) why = SDL_GetError();
    SDL_FreeSurface(shot);
    return saved;
}

bool SdlBackend::MeasureTexts(Scene& scene, std::vector<DrawnText>& texts, std::string& /*why*/) {
    FrameData frame;
    std::vector<UiDrawSource> sources;
    frame.Collect(scene, &sources);
    drawer_.MeasureTexts(frame, sources, box_, texts);
    return true;
}

void SdlBackend::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning("The link " + Log::Quote(url) + " cannot be opened: " + SDL_GetError());
}

// Keeps a window of the requested shape inside the screen it opens on (a 960-point-tall window
// does not fit a 768-line laptop screen with its panels).
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Room for the title bar, which the usable bounds include.
    constexpr int kDecoration = 48;
    float scale = std::min(
        {1.0f, float(usable.w) / float(width), float(usable.h - kDecoration) / float(height)});
    if (scale <= 0 || scale >= 1) return;
    width = std::max(1, static_cast<int>(float(width) * scale));
    height = std::max(1, static_cast<int>(float(height) * scale));
}

// Whether the machine has a graphics device an accelerated renderer could use. Without one, GL
// is only a software rasteriser that costs start-up time, memory and a copy of every frame.
bool HasGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code error;
    for (const auto& node : std::filesystem::directory_iterator("/dev/dri", error))
        if (node.path().filename().string().starts_with("renderD")) return true;
    return false;
#else
    return true;
#endif
}

// SDL's video drivers that draw into memory and show nothing.
bool ShowsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const SdlBackendOptions& options, std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a display server SDL's probing only prints the display libraries' own complaints.
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
#endif
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // A click that brings the window to the front also counts as a press in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = std::string("SDL video cannot start: ") + SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    auto session = std::make_unique<SdlSession>();
    const std::string driver = SDL_GetCurrentVideoDriver();
    // SDL falls back to its offscreen driver when there is no display; that only counts as a
    // window when SDL_VIDEODRIVER asks for it by name (tests, benchmarks).
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (ShowsNothing(driver) && (!requested || driver != requested)) {
        why = "SDL found only its " + driver + " video driver, which shows nothing";
        return nullptr;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::Warning(std::string("PNG images cannot be decoded (") + IMG_GetError() + ")");

    if (!options.contentRoot.empty()) Sprites::SetContentRoot(options.contentRoot);
    int width = std::max(1, options.windowWidth), height = std::max(1, options.windowHeight);
    if (!ShowsNothing(driver)) FitToDisplay(width, height);
    WindowPtr window(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        why = std::string("the window cannot be opened: ") + SDL_GetError();
        return nullptr;
    }

    RendererPtr renderer;
    if (!options.softwareRenderer && HasGpu()) {
        renderer.reset(SDL_CreateRenderer(window.get(), -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (!renderer)
            Log::Info(std::string("No accelerated renderer (") + SDL_GetError() +
                      "); drawing in software");
    }
    if (!renderer) {
        // The software renderer draws into the window's own framebuffer (shared memory on X11).
        // Left to itself SDL would first probe GL to decide whether to show that framebuffer
        // through a GL texture, loading the GL libraries for nothing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!renderer) {
        why = std::string("nothing can draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    // The software renderer lists vsync among its flags but never waits for the display.
#ifdef __EMSCRIPTEN__
    // The browser calls each frame on its display's refresh, whatever the renderer says.
    bool vsync = true;
#else
    bool vsync =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
#endif
    Log::Info(std::string("Window ") + std::to_string(width) + "x" + std::to_string(height) +
              " on the " + driver + " video driver, drawn by the " + info.name + " renderer" +
              (vsync ? " with vsync" : " at 60 frames a second"));
    return std::make_unique<SdlBackend>(options, std::move(session), std::move(window),
                                        std::move(renderer), vsync);
}

}  // namespace engine
