#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/backend/Loop.h"
#include "engine/backend/sdl/FrameDrawer.h"
#include "engine/backend/sdl/Letterbox.h"
#include "engine/backend/sdl/ScaledCopies.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/core/Log.h"
#include "engine/input/Pointer.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

std::string Describe(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

// Loaded screenshots, read pixel by pixel.
class Picture {
  public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface_); }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // Top-left origin, as the window shows it.
    Rgb At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + 4 * x;
        return {p[0], p[1], p[2]};
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// Log lines that contain `text` anywhere.
int LinesMentioning(const LogCapture& log, std::string_view text) {
    int count = 0;
    for (const LogLine& line : log.Lines())
        if (line.text.find(text) != std::string::npos) ++count;
    return count;
}

void ExpectColor(const Picture& picture, int x, int y, Rgb expected, const std::string& what) {
    Rgb actual = picture.At(x, y);
    bool close = std::abs(actual.r - expected.r) <= 4 && std::abs(actual.g - expected.g) <= 4 &&
                 std::abs(actual.b - expected.b) <= 4;
    EXPECT_TRUE(close) << what << " at " << x << "," << y << ": " << Describe(actual)
                       << ", expected " << Describe(expected);
}

// The box of the pixels of an RGBA picture that differ from its grey (90, 90, 90) background:
// left, top, right, bottom.
std::array<int, 4> OffGreyBounds(const std::vector<Uint8>& pixels, int width, int height) {
    std::array<int, 4> box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Uint8* p = &pixels[(y * width + x) * 4];
            if (std::abs(p[0] - 90) + std::abs(p[1] - 90) + std::abs(p[2] - 90) <= 6) continue;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                   std::max(box[3], y)};
        }
    return box;
}

// The mean difference per colour channel (of 255) between two RGBA pictures, over `box`'s area.
double MeanDifference(const std::vector<Uint8>& a, const std::vector<Uint8>& b,
                      const std::array<int, 4>& box) {
    double difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3) difference += std::abs(a[i] - b[i]);
    return difference / (double(box[2] - box[0] + 1) * (box[3] - box[1] + 1) * 3);
}

// A window on SDL's dummy video driver, drawn in software, with a content folder of its own.
struct SdlBackendTest : ::testing::Test {
    fs::path content =
        fs::temp_directory_path() / ("deepcast_sdl_test_" + std::to_string(getpid()));
    Runtime runtime;
    Scene& scene = runtime.scene();
    std::unique_ptr<Backend> backend;

    SdlBackendTest() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::create_directories(content);
        // A plain white image that sprites tint.
        SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
        IMG_SavePNG(white, (content / "white.png").c_str());
        SDL_FreeSurface(white);
        Pointer::Set(false, {});
    }
    ~SdlBackendTest() override {
        backend.reset();
        fs::remove_all(content);
        Sprites::SetContentRoot("content");
        Screen::SetSize(1080, 1920);
        Pointer::Set(false, {});
        unsetenv("SDL_AUDIODRIVER");
    }

    void Open(int width, int height, SdlBackendOptions options = {}) {
        options.windowWidth = width;
        options.windowHeight = height;
        options.softwareRenderer = true;
        options.contentRoot = content.string();
        std::string why;
        backend = CreateSdlBackend(options, why);
        ASSERT_NE(backend, nullptr) << why;
    }

    // A camera five units high each way, so 96 px per unit in a 960 px tall screen.
    void AddCamera(Color background) {
        GameObject& object = scene.CreateObject("Main Camera");
        object.setTag("MainCamera");
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographicSize = 5;
        camera.backgroundColor = background;
    }

    SpriteRenderer& AddSprite(const std::string& image, Vec3 position, Color color) {
        GameObject& object = scene.CreateObject("sprite");
        object.transform().setPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = Sprites::Load(image, 32);  // 32 px images are one unit across
        renderer.color = color;
        return renderer;
    }

    GameObject& AddCanvas() {
        GameObject& object = scene.CreateObject("Canvas");
        object.AddComponent<Canvas>();
        return object;
    }

    // A UI object covering `r` (reference pixels from the canvas's bottom-left corner).
    template <typename Graphic>
    Graphic& AddUi(GameObject& canvas, Rect r) {
        GameObject& object = scene.CreateObject("ui", &canvas.transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {r.x, r.y};
        rect.sizeDelta = {r.width, r.height};
        return object.AddComponent<Graphic>();
    }

    Picture Frame() {
        EXPECT_TRUE(RunFrame(*backend, runtime));
        std::string path = (content / "shot.png").string(), why;
        EXPECT_TRUE(backend->SaveScreenshot(path, why)) << why;
        return Picture(path);
    }
};

TEST(LetterboxTest, FitsTheLargestCentredPortraitRect) {
    struct Case {
        int width, height;
        Letterbox expected;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exactly 9:16
        {600, 960, {30, 0, 540, 960}},      // wider: bars left and right
        {540, 1000, {0, 20, 540, 960}},     // taller: bars above and below
        {1000, 1000, {218, 0, 563, 1000}},  // square, rounded to whole pixels
        {2160, 3840, {0, 0, 2160, 3840}},   // a high-density phone
        {0, 700, {0, 0, 0, 0}},             // a window with no area
    };
    for (const Case& c : cases) {
        Letterbox box = Letterbox::Fit(c.width, c.height);
        EXPECT_EQ(box.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(box.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(box.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(box.height, c.expected.height) << c.width << "x" << c.height;
    }
    // Output pixels (top-left origin) become screen pixels (bottom-left origin) of the box.
    Letterbox box = Letterbox::Fit(600, 960);
    EXPECT_EQ(box.ToScreen({30, 960}), (Vec2{0, 0}));
    EXPECT_EQ(box.ToScreen({570, 0}), (Vec2{540, 960}));
    EXPECT_EQ(box.ToScreen({10, 480}), (Vec2{-20, 480}));
}

TEST_F(SdlBackendTest, DrawsWorldThenUiInsideTheLetterbox) {
    Open(600, 960);  // 540 x 960 of game screen, a 30 px bar each side
    EXPECT_EQ(backend->ScreenSize(), (Vec2{540, 960}));
    EXPECT_EQ(Screen::width(), 540);

    AddCamera(Color::Hex(0x0000ff));
    AddSprite("white.png", {0, 0, 0}, Color::Hex(0xff0000));
    // Drawn later by sorting order though created first: it covers the red square's right half.
    AddSprite("white.png", {0.5f, 0, 0}, Color::Hex(0xffff00)).sortingOrder = 1;
    // The red square's left half stays red; a lower order draws under it.
    AddSprite("white.png", {-0.5f, 0, 0}, Color::Hex(0x00ffff)).sortingOrder = -1;
    GameObject& canvas = AddCanvas();
    // 200 x 200 reference pixels at the bottom-left: 100 x 100 screen pixels at half scale.
    AddUi<Image>(canvas, {0, 0, 200, 200}).color = Color::Hex(0x00ff00);
    AddUi<Image>(canvas, {0, 400, 200, 200}).sprite = Sprites::Load("white.png");
    // A particle that stays where it was thrown: a disc one unit across.
    GameObject& burst = scene.CreateObject("burst");
    burst.transform().setPosition({0, 3, 0});
    ParticleBurst& settings = burst.AddComponent<ParticleEffect>().burst;
    settings = {.count = 1, .lifetime = 1000, .speed = 0, .randomness = 0, .size = 1};
    settings.color = Color::Hex(0xff8000);

    Picture shot = Frame();
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.width(), 600);
    EXPECT_EQ(shot.height(), 960);
    ExpectColor(shot, 10, 480, {0, 0, 0}, "left bar");
    ExpectColor(shot, 590, 100, {0, 0, 0}, "right bar");
    ExpectColor(shot, 300 + 192, 200, {0, 0, 255}, "camera background");
    ExpectColor(shot, 300 - 20, 480, {255, 0, 0}, "red sprite, over the cyan one");
    ExpectColor(shot, 300 + 20, 480, {255, 255, 0}, "yellow sprite, over the red one");
    ExpectColor(shot, 300 - 80, 480, {0, 255, 255}, "cyan sprite, where nothing covers it");
    ExpectColor(shot, 80, 910, {0, 255, 0}, "UI rectangle");
    ExpectColor(shot, 80, 710, {255, 255, 255}, "UI image");
    ExpectColor(shot, 200, 910, {0, 0, 255}, "right of the UI rectangle");
    ExpectColor(shot, 300, 480 - 288, {255, 128, 0}, "particle");
    ExpectColor(shot, 300 + 45, 480 - 288 - 45, {0, 0, 255}, "outside the particle's disc");
}

TEST_F(SdlBackendTest, ResizingKeepsThePortraitScreenCentred) {
    Open(540, 960);
    AddCamera(Color::Hex(0x0000ff));
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1000, 1000);
    Picture shot = Frame();
    EXPECT_EQ(backend->ScreenSize(), (Vec2{563, 1000}));
    EXPECT_EQ(Screen::height(), 1000);
    ASSERT_EQ(shot.width(), 1000);
    ExpectColor(shot, 100, 500, {0, 0, 0}, "left bar");
    ExpectColor(shot, 500, 500, {0, 0, 255}, "screen");
    ExpectColor(shot, 900, 500, {0, 0, 0}, "right bar");
}

TEST_F(SdlBackendTest, LinksGoToTheSystemOpener) {
    // A stand-in for the desktop's link opener that writes down what it was given.
    fs::path bin = content / "bin", opened = content / "opened.txt";
    fs::create_directories(bin);
    {
        std::ofstream opener(bin / "xdg-open");
        // Written aside and moved into place, so the test never reads a half-written file.
        opener << "#!/bin/sh\necho \"$1\" > '" << opened.string() << ".part' && mv '"
               << opened.string() << ".part' '" << opened.string() << "'\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    Open(540, 960);
    backend->OpenUrl("https://example.com/group");
    for (int i = 0; i < 250 && !fs::exists(opened); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    setenv("PATH", path.c_str(), 1);
    std::ifstream file(opened);
    std::string link;
    std::getline(file, link);
    EXPECT_EQ(link, "https://example.com/group");
}

TEST_F(SdlBackendTest, NineSliceKeepsCornersAndLeavesNoSeams) {
    // 96 px: 32 px red corners, green edges, a blue middle.
    SDL_Surface* panel = SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x) {
            int outer = (x < 32 || x >= 64) + (y < 32 || y >= 64);
            Uint32 color = outer == 2   ? SDL_MapRGBA(panel->format, 255, 0, 0, 255)
                           : outer == 1 ? SDL_MapRGBA(panel->format, 0, 255, 0, 255)
                                        : SDL_MapRGBA(panel->format, 0, 0, 255, 255);
            static_cast<Uint32*>(panel->pixels)[y * panel->pitch / 4 + x] = color;
        }
    }
    IMG_SavePNG(panel, (content / "panel.png").c_str());
    SDL_FreeSurface(panel);
    SdlBackendOptions options;
    options.nineSliceInsets = {{"panel.png", 32}};
    Open(540, 960, options);
    // At half scale, on half pixels: x 50.5 to 351, y 759 to 909.5 from the top.
    AddUi<Image>(AddCanvas(), {101, 101, 601, 301}).sprite = Sprites::Load("panel.png");
    Picture shot = Frame();

    ExpectColor(shot, 54, 762, {255, 0, 0}, "top-left corner");
    ExpectColor(shot, 347, 906, {255, 0, 0}, "bottom-right corner, 16 px like the others");
    ExpectColor(shot, 200, 762, {0, 255, 0}, "top edge");
    ExpectColor(shot, 200, 835, {0, 0, 255}, "middle");
    ExpectColor(shot, 200, 740, {0, 0, 0}, "above the panel");
    int seams = 0;
    for (int x = 52; x < 350; ++x)
        if (shot.At(x, 835).r + shot.At(x, 835).g + shot.At(x, 835).b < 200) ++seams;
    for (int y = 760; y < 909; ++y)
        if (shot.At(200, y).r + shot.At(200, y).g + shot.At(200, y).b < 200) ++seams;
    EXPECT_EQ(seams, 0);
}

TEST_F(SdlBackendTest, SpritesRotateAndMirror) {
    Open(540, 960);
    AddCamera(Color::Black());
    // A 2 x 1 unit bar pointing right from its left end; turned 90 degrees it points up.
    Sprites::Load("white.png");  // the size reader has seen it; the pivot below is what matters
    GameObject& object = scene.CreateObject("bar");
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = Sprites::Load("white.png", 32, {0, 0.5f});
    renderer.color = Color::Hex(0xff0000);
    object.transform().setLocalScale({2, 1, 1});
    object.transform().setRotation(Quat::Euler(0, 0, 90));
    Picture turned = Frame();
    ExpectColor(turned, 270, 480 - 150, {255, 0, 0}, "above the pivot");
    ExpectColor(turned, 270, 480 + 50, {0, 0, 0}, "below the pivot");

    // Mirrored, the bar points left from its pivot.
    object.transform().setRotation(Quat::Identity());
    object.transform().setLocalScale({-2, 1, 1});
    Picture mirrored = Frame();
    ExpectColor(mirrored, 270 - 150, 480, {255, 0, 0}, "left of the pivot");
    ExpectColor(mirrored, 270 + 50, 480, {0, 0, 0}, "right of the pivot");
}

TEST_F(SdlBackendTest, SpritesTakeTheSizeOfTheirImage) {
    Open(540, 960);
    SDL_Surface* bar = SDL_CreateRGBSurfaceWithFormat(0, 48, 20, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(bar, (content / "bar.png").c_str());
    SDL_SaveBMP(bar, (content / "bar.bmp").c_str());
    SDL_FreeSurface(bar);
    // A PNG's is read from its header; an image of another kind is decoded for it.
    EXPECT_EQ(Sprites::Load("bar.png")->size.x, 48);
    EXPECT_EQ(Sprites::Load("bar.png")->size.y, 20);
    EXPECT_EQ(Sprites::Load("bar.bmp")->size.x, 48);
    EXPECT_EQ(Sprites::Load("bar.bmp")->size.y, 20);
}

TEST_F(SdlBackendTest, MissingImageIsReportedOnceAndDrawnMagenta) {
    Open(540, 960);
    LogCapture log;
    AddCamera(Color::Black());
    AddSprite("art/nothing-here.png", {0, 0, 0}, Color::White());
    GameObject& canvas = AddCanvas();
    AddUi<Image>(canvas, {0, 0, 200, 200}).sprite = Sprites::Load("art/nothing-here.png");

    Frame();
    Picture second = Frame();
    EXPECT_EQ(LinesMentioning(log, (content / "art/nothing-here.png").string()), 1);
    ExpectColor(second, 270, 480, {255, 0, 255}, "missing sprite");
    ExpectColor(second, 50, 910, {255, 0, 255}, "missing UI image");
}

// An image named by content is read only from a plain file inside the content folder: a white
// picture outside it, reached by a way up, an absolute path or a link, and a pipe inside it, which
// would hold the start for ever, are all drawn as the placeholder.
TEST_F(SdlBackendTest, ImagesOutsideTheContentFolderOrNotPlainFilesAreNeverRead) {
    const fs::path outside = content.string() + "_outside.png";
    fs::copy_file(content / "white.png", outside, fs::copy_options::overwrite_existing);
    fs::create_symlink(outside, content / "link.png");
    ASSERT_EQ(mkfifo((content / "pipe.png").c_str(), 0600), 0);
    Open(540, 960);
    LogCapture log;
    AddCamera(Color::Black());
    GameObject& canvas = AddCanvas();
    const std::string names[] = {"../" + outside.filename().string(), outside.string(), "link.png",
                                 "pipe.png"};
    for (int i = 0; i < 4; ++i)
        AddUi<Image>(canvas, {250.0f * i, 0, 200, 200}).sprite = Sprites::Load(names[i]);
    Picture picture = Frame();
    for (int i = 0; i < 4; ++i) ExpectColor(picture, 50 + 125 * i, 910, {255, 0, 255}, names[i]);
    EXPECT_EQ(LinesMentioning(log, "lies outside the content folder"), 3);
    EXPECT_EQ(LinesMentioning(log, "is not a plain file"), 1);
    fs::remove(outside);
}

TEST_F(SdlBackendTest, TextDrawsInItsRunColoursAndMeasuresWithTheFont) {
    Open(540, 960);
    GameObject& canvas = AddCanvas();
    Text& label = AddUi<Text>(canvas, {0, 1520, 1080, 400});
    label.fontSize = 160;
    label.setText("<color=#ff0000>RED</color> WHITE");
    Picture shot = Frame();

    int red = 0, white = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 540; ++x) {
            Rgb c = shot.At(x, y);
            if (c.r > 200 && c.g < 60 && c.b < 60) ++red;
            if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 100);

    // Real glyph widths, not the per-character estimate.
    Text wide, narrow;
    wide.setText("WWWW");
    narrow.setText("iiii");
    EXPECT_GT(wide.PreferredSize().x, 2 * narrow.PreferredSize().x);
    EXPECT_EQ(wide.PreferredSize().y, wide.fontSize);
}

// A label whose scale is tweened draws the text of its own size, scaled: it must look like the
// label drawn at the larger size.
TEST_F(SdlBackendTest, AScaledLabelLooksLikeItsTextAtTheScaledSize) {
    Open(540, 960);
    GameObject& canvas = AddCanvas();
    const float scale = 1.25f;
    Text& words = AddUi<Text>(canvas, {100, 1500, 600, 100});
    Text& number = AddUi<Text>(canvas, {100, 1200, 600, 100});
    words.setText("Tokens <color=#ffcc00>left</color>");
    number.setText("+1,250");
    for (Text* label : {&words, &number}) {
        label->alignment = Alignment::MiddleCenter;
        label->fontSize = 64;
        label->transform().setLocalScale({scale, scale, 1});
    }
    Picture scaled = Frame();
    for (Text* label : {&words, &number}) {
        label->fontSize = 64 * scale;
        label->transform().setLocalScale({1, 1, 1});
        auto* rect = label->gameObject().GetComponent<RectTransform>();
        rect->sizeDelta = rect->sizeDelta * scale;
    }
    Picture sized = Frame();
    ASSERT_TRUE(scaled.ok() && sized.ok());

    // Each label's box of lit pixels, and the ink inside it.
    for (int band : {0, 1}) {
        SCOPED_TRACE(band == 0 ? "words" : "number");
        const int top = band == 0 ? 150 : 300, bottom = top + 150;
        auto bounds = [&](const Picture& shot) {
            std::array<int, 4> box{540, 960, -1, -1};
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < 540; ++x)
                    if (shot.At(x, y).r > 40)
                        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                               std::max(box[3], y)};
            return box;
        };
        const std::array<int, 4> want = bounds(sized), got = bounds(scaled);
        ASSERT_GE(want[2], want[0]) << "nothing drawn";
        for (int edge = 0; edge < 4; ++edge) EXPECT_NEAR(got[edge], want[edge], 2) << edge;
        // The same ink in each colour channel: strokes a hair softer or shifted within a pixel,
        // not thinner, bolder or another colour.
        std::array<double, 3> inkScaled{}, inkSized{};
        for (int y = want[1]; y <= want[3]; ++y)
            for (int x = want[0]; x <= want[2]; ++x) {
                Rgb a = scaled.At(x, y), b = sized.At(x, y);
                inkScaled = {inkScaled[0] + a.r, inkScaled[1] + a.g, inkScaled[2] + a.b};
                inkSized = {inkSized[0] + b.r, inkSized[1] + b.g, inkSized[2] + b.b};
            }
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(inkScaled[channel] / inkSized[channel], 1.0, 0.05) << channel;
    }
}

// What check-text reads off a frame: each label's size, its contrast with what lies behind it,
// how far its ink leaves its box, and whether something drawn later covers it.
TEST_F(SdlBackendTest, LabelsAreMeasuredAsTheFrameDrawsThem) {
    Open(540, 960);  // half the reference size
    GameObject& canvas = AddCanvas();
    AddUi<Image>(canvas, {0, 0, 1080, 1920}).color = Color::Hex(0x202020);
    auto label = [&](const char* name, Rect r, const char* text, float fontSize, Color color) {
        Text& label = AddUi<Text>(canvas, r);
        label.gameObject().setName(name);
        label.setText(text);
        label.fontSize = fontSize;
        label.color = color;
        label.alignment = Alignment::MiddleCenter;
        return &label;
    };
    label("Clear", {40, 1700, 1000, 120}, "HEROES", 80, Color::White());
    label("Small", {40, 1500, 1000, 120}, "HEROES", 24, Color::White());
    label("Faint", {40, 1300, 1000, 120}, "HEROES", 80, Color::Hex(0x303030));
    label("Wide", {440, 1100, 200, 120}, "HEROES", 80, Color::White());
    // A badge narrower than its caption's rect: the caption must stay on the badge.
    GameObject& badge = scene.CreateObject("Badge", &canvas.transform());
    auto& badgeRect = badge.AddComponent<RectTransform>();
    badgeRect.anchorMin = badgeRect.anchorMax = badgeRect.pivot = {0, 0};
    badgeRect.anchoredPosition = {440, 900};
    badgeRect.sizeDelta = {200, 120};
    badge.AddComponent<Image>().color = Color::Hex(0x0000a0);
    GameObject& caption = scene.CreateObject("Caption", &badge.transform());
    auto& captionRect = caption.AddComponent<RectTransform>();
    captionRect.anchorMin = captionRect.anchorMax = captionRect.pivot = {0.5f, 0.5f};
    captionRect.sizeDelta = {1000, 120};
    Text& captionText = caption.AddComponent<Text>();
    captionText.setText("LEGENDARY");
    captionText.fontSize = 60;
    captionText.alignment = Alignment::MiddleCenter;
    label("Covered", {40, 600, 1000, 120}, "HEROES", 80, Color::White());
    AddUi<Image>(canvas, {0, 560, 1080, 200}).color = Color::Hex(0x0a1a3f, 0.9f);
    // A close button over the right half of a name.
    label("UnderX", {40, 300, 1000, 120}, "HEROES", 80, Color::White());
    AddUi<Image>(canvas, {540, 300, 540, 120}).color = Color::Hex(0xff8a1f);
    label("Offscreen", {2000, 600, 1000, 120}, "HEROES", 80, Color::White());
    // A sentence too long for its box, broken at blanks to stay inside it.
    label("Wrapped", {40, 20, 500, 260}, "Complete the previous arena first.", 60, Color::White())
        ->wrap = true;
    ASSERT_TRUE(RunFrame(*backend, runtime));

    std::vector<DrawnText> texts;
    std::string why;
    ASSERT_TRUE(backend->MeasureTexts(scene, texts, why)) << why;
    std::map<std::string, DrawnText> byName;
    for (const DrawnText& text : texts) byName[text.name] = text;
    ASSERT_EQ(byName.size(), 9u);

    const DrawnText& clear = byName["Clear"];
    EXPECT_EQ(clear.text, "HEROES");
    EXPECT_EQ(clear.fontPixels, 40);
    // DejaVu's capitals stand about 0.73 of the font size tall.
    EXPECT_NEAR(clear.capHeight, 29, 1.5);
    EXPECT_GT(clear.contrast, 15);  // white on near-black
    EXPECT_LE(clear.overflow, 0);
    EXPECT_EQ(clear.visibleShare, 1);
    EXPECT_NEAR(byName["Small"].capHeight, 9, 1.5);
    EXPECT_NEAR(byName["Faint"].contrast, 1.24, 0.05);  // #303030 on #202020
    // At 40 px "HEROES" is about 160 px wide, in a box of 100.
    EXPECT_GT(byName["Wide"].overflow, 20);
    EXPECT_GT(byName["Caption"].overflow, 30);
    EXPECT_LT(byName["Covered"].visibleShare, 0.1f);
    EXPECT_NEAR(byName["UnderX"].visibleShare, 0.5f, 0.1f);
    EXPECT_EQ(byName["Offscreen"].visibleShare, 0);
    EXPECT_LE(byName["Wrapped"].overflow, 0);
    EXPECT_EQ(byName["Wrapped"].visibleShare, 1);
}

TEST_F(SdlBackendTest, MissingFontFallsBackWithOneWarning) {
    LogCapture log;
    SdlBackendOptions options;
    options.font = "fonts/none.ttf";
    Open(540, 960, options);
    GameObject& canvas = AddCanvas();
    AddUi<Text>(canvas, {0, 1520, 1080, 400}).setText("Fallback");
    Picture shot = Frame();
    Frame();

    int lit = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 540; ++x)
            if (shot.At(x, y).r > 128) ++lit;
    EXPECT_GT(lit, 50);
    EXPECT_EQ(LinesMentioning(log, "none.ttf"), 1);
}

TEST_F(SdlBackendTest, MouseAndFirstTouchDriveThePointerThroughTheLetterbox) {
    Open(600, 960);
    auto push = [](SDL_Event event) { SDL_PushEvent(&event); };
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        push(event);
    };
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        push(event);
    };

    mouse(SDL_MOUSEBUTTONDOWN, 330, 960 - 100);
    ASSERT_TRUE(backend->PollEvents());
    EXPECT_TRUE(Pointer::held());
    EXPECT_EQ(Pointer::position(), (Vec2{300, 100}));
    mouse(SDL_MOUSEBUTTONUP, 40, 0);
    ASSERT_TRUE(backend->PollEvents());
    EXPECT_FALSE(Pointer::held());
    EXPECT_EQ(Pointer::position(), (Vec2{10, 960}));

    // Fingers come as fractions of the window, also after a frame drawn inside the bars.
    ASSERT_TRUE(RunFrame(*backend, runtime));
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is not the pointer
    finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    ASSERT_TRUE(backend->PollEvents());
    EXPECT_TRUE(Pointer::held());
    EXPECT_EQ(Pointer::position(), (Vec2{120, 720}));
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    ASSERT_TRUE(backend->PollEvents());
    EXPECT_FALSE(Pointer::held());
    EXPECT_EQ(Pointer::position(), (Vec2{270, 480}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(backend->PollEvents());
}

TEST_F(SdlBackendTest, PressAndReleaseInOnePollStillPressTheButton) {
    Open(540, 960);  // half scale, no bars
    int presses = 0;
    GameObject& button = AddUi<Image>(AddCanvas(), {0, 0, 200, 200}).gameObject();
    button.AddComponent<Button>().AddListener([&] { ++presses; });
    ASSERT_TRUE(RunFrame(*backend, runtime));
    // A click quicker than a frame: both edges are queued before the next poll.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = 50;
        event.button.y = 960 - 50;
        SDL_PushEvent(&event);
    }
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(RunFrame(*backend, runtime));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(Pointer::held());
}

TEST_F(SdlBackendTest, FrameTimeIsRealButClampedAndResetsAfterAPause) {
    Open(540, 960);
    LogCapture log;
    ASSERT_TRUE(backend->PollEvents());
    EXPECT_FLOAT_EQ(backend->FrameTime(), 1.0f / 60);  // the first frame is a nominal one
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(backend->PollEvents());
    EXPECT_FLOAT_EQ(backend->FrameTime(), 0.1f);  // a stall is cut to the longest step

    // In the background PollEvents holds the game until the window is back.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    // Read before the thread starts its wait, so the hold measured covers the whole wait.
    const auto start = std::chrono::steady_clock::now();
    std::thread returns([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SDL_Event back{};
        back.type = SDL_WINDOWEVENT;
        back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&back);
    });
    EXPECT_TRUE(backend->PollEvents());
    returns.join();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_FLOAT_EQ(backend->FrameTime(), 1.0f / 60);
    EXPECT_TRUE(log.Contains("The window is in the background: the game is paused"));
    EXPECT_TRUE(log.Contains("The window is back: the game resumes"));
}

// A scripted window given a frame time steps it exactly, without waiting on the clock.
TEST_F(SdlBackendTest, AFixedFrameTimeIsSteppedAsFastAsFramesAreDrawn) {
    SdlBackendOptions options;
    options.fixedFrameTime = 0.25f;
    Open(540, 960, options);
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_TRUE(backend->PollEvents());
        EXPECT_EQ(backend->FrameTime(), 0.25f);
        backend->Present(scene);
    }
    // At the clock's 60 frames a second these would take half a second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}

TEST_F(SdlBackendTest, ScreenshotNeedsAFrameAndAWritablePath) {
    Open(540, 960);
    std::string why;
    EXPECT_FALSE(backend->SaveScreenshot((content / "early.png").string(), why));
    EXPECT_EQ(why, "no frame has been drawn yet");
    ASSERT_TRUE(RunFrame(*backend, runtime));
    why.clear();
    EXPECT_FALSE(backend->SaveScreenshot((content / "no/such/folder/shot.png").string(), why));
    EXPECT_FALSE(why.empty());
}

TEST(TextCacheTest, FontsBeyondTheCapCloseWhenAFrameLeavesThemUnused) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        TextCache cache(renderer, false);
        // A label whose size grows every frame asks for one size after another.
        const int sizes = static_cast<int>(TextCache::kMaxFonts) + 4;
        std::vector<TTF_Font*> fonts;
        for (int size = 10; size < 10 + sizes; ++size) {
            fonts.push_back(cache.Font("", false, size));
            ASSERT_NE(fonts.back(), nullptr);
        }
        // All of them stay usable until the frame ends, and a frame that uses them all keeps them.
        EXPECT_NE(cache.Render(fonts.front(), "early"), nullptr);
        cache.EndFrame();
        EXPECT_EQ(cache.openFonts(), static_cast<std::size_t>(sizes));

        TTF_Font* latest = cache.Font("", false, 10 + sizes - 1);
        EXPECT_EQ(latest, fonts.back());
        EXPECT_NE(cache.Render(latest, "kept"), nullptr);
        cache.EndFrame();
        EXPECT_EQ(cache.openFonts(), TextCache::kMaxFonts);
        EXPECT_EQ(cache.Font("", false, 10 + sizes - 1), latest);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(TextCacheTest, APulsingLabelKeepsItsFontsOpenBesideTheScreensOwn) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        TextCache cache(renderer, false);
        // Eight sizes drawn every frame, and a label growing and shrinking through five more.
        const int pulse[] = {40, 41, 42, 41, 40, 39, 38, 39};
        for (int frame = 0; frame < 3 * 8; ++frame) {
            for (int size = 10; size < 18; ++size) ASSERT_NE(cache.Font("", false, size), nullptr);
            ASSERT_NE(cache.Font("", false, pulse[frame % 8]), nullptr);
            cache.EndFrame();
        }
        EXPECT_EQ(cache.openFonts(), 13u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// A number put together from character images must look like the font library's render of it.
TEST(TextCacheTest, ComposedNumbersLookLikeTheWholeRender) {
    constexpr int kWidth = 480, kHeight = 100;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    auto clear = [&] {
        SDL_SetRenderDrawColor(renderer, 90, 90, 90, 255);
        SDL_RenderClear(renderer);
    };
    auto draw = [&](const TextureCache::Entry& image, int x) {
        SDL_SetTextureColorMod(image.texture, 255, 230, 120);
        const SDL_Rect dest{10 + x, 10, image.width, image.height};
        SDL_RenderCopy(renderer, image.texture, nullptr, &dest);
    };
    auto read = [&] {
        SDL_RenderFlush(renderer);
        std::vector<Uint8> pixels(kWidth * kHeight * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWidth * 4);
        return pixels;
    };
    auto bounds = [&](const std::vector<Uint8>& pixels) {
        return OffGreyBounds(pixels, kWidth, kHeight);
    };
    {
        TextCache cache(renderer, false);
        for (bool bold : {false, true}) {
            for (int size : {17, 31, 64}) {
                TTF_Font* font = cache.Font("", bold, size);
                ASSERT_NE(font, nullptr);
                for (const char* text :
                     {"0123456789", "+1,250", "-37.5%", "12:05", "3/10", "x2", "1 000"}) {
                    SCOPED_TRACE(std::string(text) + " at " + std::to_string(size) +
                                 (bold ? " bold" : ""));
                    ASSERT_TRUE(TextCache::Composable(text));
                    const TextCache::Rendered* whole = cache.Render(font, text);
                    ASSERT_NE(whole, nullptr);
                    clear();
                    draw(whole->image, 0);
                    const std::vector<Uint8> expected = read();
                    clear();
                    const int advance = cache.Compose(
                        font, text,
                        [&](const TextCache::Glyph& glyph, int x) { draw(glyph.image, x); });
                    const std::vector<Uint8> composed = read();

                    EXPECT_NEAR(advance, whole->advance, 1);
                    EXPECT_EQ(cache.Width(font, text), advance);
                    const std::array<int, 4> want = bounds(expected), got = bounds(composed);
                    for (int edge = 0; edge < 4; ++edge)
                        EXPECT_NEAR(got[edge], want[edge], 1) << edge;
                    EXPECT_LT(MeanDifference(composed, expected, want), 4.0);
                }
            }
        }
        EXPECT_FALSE(TextCache::Composable("Lv 3"));
        EXPECT_FALSE(TextCache::Composable("12\n3"));
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(ScaledCopiesTest, BlitsTheSamePixelsAsScalingAndKeepsOneCopyWhileASizeAnimates) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // A soft-edged gradient, scaled up linearly, tinted and blended over grey.
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            static_cast<Uint32*>(art->pixels)[y * art->pitch / 4 + x] =
                SDL_MapRGBA(art->format, Uint8(x * 32), Uint8(y * 32), 200, Uint8(x * 36));
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, art);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const SDL_Rect source{1, 1, 6, 6};
    constexpr SDL_Color kWarm{255, 128, 64, 200};
    auto draw = [&](SDL_Texture* drawn, const SDL_Rect& from, int width, int height,
                    SDL_Color tint = {255, 128, 64, 200}) {
        SDL_SetRenderDrawColor(renderer, 90, 90, 90, 255);
        SDL_RenderClear(renderer);
        SDL_SetTextureColorMod(drawn, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(drawn, tint.a);
        const SDL_Rect dest{5, 7, width, height};
        SDL_RenderCopy(renderer, drawn, &from, &dest);
        SDL_RenderFlush(renderer);
        std::vector<Uint32> pixels(64 * 64);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), 64 * 4);
        return pixels;
    };
    // A tinted copy drawn untinted blends as the renderer's own tinted blend does, but for the
    // rounding of its blend.
    auto nearly = [](const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
        int most = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int(a[i] >> shift & 0xff) - int(b[i] >> shift & 0xff)));
        return most;
    };
    {
        ScaledCopies copies(renderer);
        SDL_Texture* copy = copies.Get(texture, art, source, 50, 40, SDL_FLIP_NONE);
        ASSERT_NE(copy, nullptr) << SDL_GetError();
        EXPECT_EQ(draw(copy, {0, 0, 50, 40}, 50, 40), draw(texture, source, 50, 40));
        // Drawn every frame at one size, the copy is made once.
        for (std::uint64_t frame = 0; frame < 2 * ScaledCopies::kKeepFrames; ++frame) {
            EXPECT_EQ(copies.Get(texture, art, source, 50, 40, SDL_FLIP_NONE), copy);
            copies.EndFrame();
        }
        // A size that changes every frame scales into the one copy, still the same pixels.
        for (int grown = 1; grown <= 6; ++grown) {
            copy = copies.Get(texture, art, source, 50 + grown, 40 - grown, SDL_FLIP_NONE);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copies.size(), 1u);
            copies.EndFrame();
        }
        EXPECT_EQ(draw(copy, {0, 0, 56, 34}, 56, 34), draw(texture, source, 56, 34));
        // Two sizes drawn in one frame are two copies; undrawn, they go after kKeepFrames.
        copies.Get(texture, art, source, 20, 20, SDL_FLIP_NONE);
        copies.Get(texture, art, source, 30, 30, SDL_FLIP_NONE);
        EXPECT_EQ(copies.size(), 2u);
        for (std::uint64_t frame = 0; frame <= ScaledCopies::kKeepFrames; ++frame)
            copies.EndFrame();
        EXPECT_EQ(copies.size(), 0u);
        // Let go, they wait as spares; the next part that fits in one is scaled into it.
        EXPECT_EQ(copies.spares(), 2u);
        const SDL_Rect whole{0, 0, 8, 8};
        SDL_Texture* reused = copies.Get(texture, art, whole, 24, 16, SDL_FLIP_NONE, kWarm);
        ASSERT_NE(reused, nullptr);
        EXPECT_EQ(copies.spares(), 1u);
        EXPECT_LE(nearly(draw(reused, {0, 0, 24, 16}, 24, 16, ScaledCopies::kUntinted),
                         draw(texture, whole, 24, 16)),
                  2);
        // Too big for the one left: a new copy.
        copies.Get(texture, art, whole, 100, 100, SDL_FLIP_NONE, kWarm);
        EXPECT_EQ(copies.spares(), 1u);
        // Drawn at its own size, a tinted part still gets a copy with its tint.
        SDL_Texture* tinted = copies.Get(texture, art, whole, 8, 8, SDL_FLIP_NONE, kWarm);
        ASSERT_NE(tinted, nullptr);
        EXPECT_LE(nearly(draw(tinted, whole, 8, 8, ScaledCopies::kUntinted),
                         draw(texture, whole, 8, 8)),
                  2);
    }
    {
        // Full, the spares keep the latest let go: small ones, then a big one that is reused.
        ScaledCopies copies(renderer);
        const SDL_Rect whole{0, 0, 8, 8};
        auto letGo = [&] {
            for (std::uint64_t frame = 0; frame <= ScaledCopies::kKeepFrames; ++frame)
                copies.EndFrame();
        };
        for (int size = 1; size <= int(ScaledCopies::kMaxSpares); ++size)
            copies.Get(texture, art, whole, size, size, SDL_FLIP_NONE);
        letGo();
        EXPECT_EQ(copies.spares(), ScaledCopies::kMaxSpares);
        copies.Get(texture, art, whole, 90, 90, SDL_FLIP_NONE);
        letGo();
        EXPECT_EQ(copies.spares(), ScaledCopies::kMaxSpares);
        copies.Get(texture, art, whole, 90, 90, SDL_FLIP_NONE);
        EXPECT_EQ(copies.spares(), ScaledCopies::kMaxSpares - 1);
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(art);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// A turned copy must look like the renderer's own rotation: close in colour, nothing moved.
TEST(ScaledCopiesTest, TurnedCopiesLookLikeTheRenderersRotationAndShakeInOneCopy) {
    constexpr int kSide = 160;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // A token-like picture: a soft disc with a gradient and a hard stripe, on see-through.
    constexpr int kArt = 40;
    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, kArt, kArt, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < kArt; ++y)
        for (int x = 0; x < kArt; ++x) {
            float distance = std::hypot(x + 0.5f - kArt / 2.0f, y + 0.5f - kArt / 2.0f);
            float alpha = std::clamp(kArt / 2.0f - 1 - distance, 0.0f, 1.0f);
            bool stripe = x >= 14 && x < 18;
            static_cast<Uint32*>(art->pixels)[y * art->pitch / 4 + x] =
                SDL_MapRGBA(art->format, stripe ? 20 : Uint8(x * 6), stripe ? 20 : Uint8(y * 6),
                            180, Uint8(alpha * 255));
        }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, art);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const SDL_Rect source{0, 0, kArt, kArt};
    auto read = [&] {
        SDL_RenderFlush(renderer);
        std::vector<Uint8> pixels(kSide * kSide * 4);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kSide * 4);
        return pixels;
    };
    auto clear = [&] {
        SDL_SetRenderDrawColor(renderer, 90, 90, 90, 255);
        SDL_RenderClear(renderer);
    };
    auto bounds = [&](const std::vector<Uint8>& pixels) {
        return OffGreyBounds(pixels, kSide, kSide);
    };
    struct Case {
        double angle;
        SDL_FRect dest;
        SDL_RendererFlip flip;
    } cases[] = {
        {7, {30, 40, 60, 60}, SDL_FLIP_NONE},           // a shake, scaled up
        {-13, {50.5f, 44.25f, 27, 33}, SDL_FLIP_NONE},  // scaled down, off the pixel grid
        {45, {40, 40, 80, 50}, SDL_FLIP_HORIZONTAL},    // stretched and mirrored
        {90, {40, 50, 70, 40}, SDL_FLIP_NONE},         {180, {20, 30, 100, 100}, SDL_FLIP_VERTICAL},
        {30, {20, 70, 120, 12}, SDL_FLIP_NONE},  // long and thin: its box is narrower than it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.angle));
        clear();
        SDL_RenderCopyExF(renderer, texture, &source, &c.dest, c.angle, nullptr, c.flip);
        const std::vector<Uint8> expected = read();

        ScaledCopies copies(renderer);
        const int width = static_cast<int>(c.dest.w), height = static_cast<int>(c.dest.h);
        SDL_Texture* copy = copies.Get(texture, art, source, width, height, c.flip,
                                       ScaledCopies::kUntinted, c.angle);
        ASSERT_NE(copy, nullptr) << SDL_GetError();
        const SDL_Point box = ScaledCopies::TurnedSize(width, height, c.angle);
        const SDL_Rect from{0, 0, box.x, box.y};
        const SDL_FRect to{c.dest.x + (c.dest.w - box.x) / 2, c.dest.y + (c.dest.h - box.y) / 2,
                           float(box.x), float(box.y)};
        clear();
        SDL_RenderCopyF(renderer, copy, &from, &to);
        const std::vector<Uint8> drawn = read();

        // Measured over the part's box, not the whole target.
        const std::array<int, 4> want = bounds(expected), got = bounds(drawn);
        EXPECT_LT(MeanDifference(drawn, expected, want), 4.0);
        for (int edge = 0; edge < 4; ++edge) EXPECT_NEAR(got[edge], want[edge], 1) << edge;
    }

    // A shaking part turns into its one copy, frame after frame; two angles in one frame (both
    // drawn once the frame is put together) are two copies.
    ScaledCopies copies(renderer);
    auto turned = [&](double angle) {
        return copies.Get(texture, art, source, 50, 50, SDL_FLIP_NONE, ScaledCopies::kUntinted,
                          angle);
    };
    SDL_Texture* first = turned(3);
    copies.EndFrame();
    for (double angle : {-3.0, 5.0, -6.5, 2.0}) {
        EXPECT_EQ(turned(angle), first);
        copies.EndFrame();
    }
    EXPECT_EQ(copies.size(), 1u);
    EXPECT_NE(turned(10), turned(-10));
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(art);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// The software renderer draws a frame only where it differs from the one before; every frame
// must come out as the whole frame drawn afresh: what moved or went leaves nothing behind, a
// colour change and two pictures changing places show.
TEST(FrameDrawerTest, AFrameDrawnWhereItChangedLooksLikeTheWholeFrame) {
    constexpr int kSide = 200;
    struct Target {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32,
                                                              SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        std::vector<Uint32> Pixels() {
            SDL_RenderFlush(renderer);
            std::vector<Uint32> pixels(kSide * kSide);
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                 kSide * 4);
            return pixels;
        }
        ~Target() {
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
        }
    } sinceLast, whole;
    ASSERT_NE(sinceLast.renderer, nullptr) << SDL_GetError();
    FrameDrawer drawsChanges(sinceLast.renderer, {});
    FrameDrawer drawsAll(whole.renderer, {});
    const Letterbox box{0, 0, kSide, kSide};
    FrameData frame;
    frame.hasCamera = true;
    frame.view.halfHeight = 5;  // 20 pixels a unit
    frame.view.pixelRect = {0, 0, kSide, kSide};
    frame.view.screenHeight = kSide;
    frame.background = {0.2f, 0.3f, 0.4f, 1};
    auto disc = [](Vec2 at, float size, Color color) {
        DrawItem item;
        item.center = at;
        item.size = {size, size};
        item.color = color;
        return item;
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 0.6f}, white{1, 1, 1, 1};
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE("frame " + std::to_string(step));
        const float t = static_cast<float>(step);
        frame.sprites.clear();
        frame.sprites.push_back(disc({-3, 3}, 1.5f, white));  // never changes
        frame.sprites.push_back(disc({-4 + t, -2}, 1, red));  // moves
        if (step < 3) frame.sprites.push_back(disc({3, -3}, 2, white));  // goes
        // A colour change, and two that overlap changing places every frame.
        frame.sprites.push_back(disc({2, 2}, 1, {1, 1, t / 8, 1}));
        DrawItem over = disc({0, 0}, 2, green), under = disc({0.5f, 0}, 2, red);
        if (step % 2) std::swap(over, under);
        frame.sprites.push_back(under);
        frame.sprites.push_back(over);
        drawsChanges.Draw(frame, box);
        drawsAll.Invalidate();
        drawsAll.Draw(frame, box);
        EXPECT_EQ(sinceLast.Pixels(), whole.Pixels());
        drawsChanges.EndFrame();
        drawsAll.EndFrame();
    }
}

TEST(SdlAudioTest, NoDeviceFallsBackToSilenceWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    {
        SdlAudio audio("");
        EXPECT_EQ(audio.driver(), "dummy");
        ClipPtr tone = AudioClip::Tone(440, 0.5f);
        audio.Play(1, tone, false, 1);
        audio.SetVolume(1, 0.5f);
        EXPECT_FLOAT_EQ(audio.Length(*tone), 0.5f);
        audio.Stop(1);
        // A missing file is silent and reported once, however often it is played.
        ClipPtr missing = AudioClip::Load("sounds/none.wav");
        audio.Play(2, missing, false, 1);
        audio.Play(2, missing, true, 1);
        EXPECT_EQ(audio.Length(*missing), 0);
    }
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(LinesMentioning(log, "No audio device"), 1);
    EXPECT_EQ(LinesMentioning(log, "sounds/none.wav"), 1);
    EXPECT_EQ(log.Lines().size(), 2u) << "the generated tone must decode and play silently";
}

}  // namespace
