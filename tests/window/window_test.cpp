// Starts the real program in a window under a virtual X display, drives it with a script and
// checks the saved frame: the scene is drawn, and the script's objects stand where it says.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

struct Picture {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, SDL_FreeSurface};
    int width() const { return surface->w; }
    int height() const { return surface->h; }
    Rgb At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint8* p = row + x * 3;
        return {p[0], p[1], p[2]};
    }
    // The share of pixels in a square around (cx, cy) that satisfy `test`.
    template <typename Test>
    double Share(int cx, int cy, int half, Test test) const {
        int hits = 0, total = 0;
        for (int y = std::max(0, cy - half); y < std::min(height(), cy + half); ++y)
            for (int x = std::max(0, cx - half); x < std::min(width(), cx + half); ++x) {
                ++total;
                hits += test(At(x, y)) ? 1 : 0;
            }
        return total ? static_cast<double>(hits) / total : 0;
    }
};

Picture Load(const fs::path& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return picture;
    picture.surface.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0));
    SDL_FreeSurface(loaded);
    return picture;
}

// "NAME: X Y" lines of the script's output, in reference pixels.
std::map<std::string, std::pair<float, float>> Positions(const std::string& output) {
    std::map<std::string, std::pair<float, float>> found;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        auto colon = line.find(": ");
        if (colon == std::string::npos) continue;
        std::istringstream numbers(line.substr(colon + 2));
        float x, y;
        if (numbers >> x >> y) found[line.substr(0, colon)] = {x, y};
    }
    return found;
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window backend is a module the program opens only for a window; on SDL's dummy video
// driver (asked for by name) it still opens, draws and saves a frame, without a display server.
TEST(Window, TheWindowModuleOpensAndDrawsWithoutADisplayServer) {
    const fs::path work = fs::path(DEEPCAST_TEST_WORK) / "window_module";
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path shot = work / "frame.png";
    std::ofstream(work / "script.txt") << "frames 2\nscreenshot " << shot.string() << "\n";
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy "
        "SDL_AUDIODRIVER=dummy " DEEPCAST_PROGRAM " --software --seed 5 --save " +
        (work / "progress.db").string() + " --script " + (work / "script.txt").string() +
        " --log " + (work / "log.txt").string() + " > /dev/null 2> " + (work / "err.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << Slurp(work / "err.txt");
    EXPECT_NE(Slurp(work / "log.txt").find("on the dummy video driver"), std::string::npos)
        << Slurp(work / "log.txt");
    Picture picture = Load(shot);
    ASSERT_TRUE(picture.surface) << "no readable screenshot at " << shot;
    EXPECT_EQ(picture.width(), 540);
}

TEST(Window, ScriptedThrowIsDrawnWhereTheObjectsStand) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path work = fs::path(DEEPCAST_TEST_WORK) / "window";
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path restShot = work / "rest.png";
    const fs::path shot = work / "frame.png";

    std::string script = Slurp(DEEPCAST_WINDOW_SCRIPT);
    for (const auto& [token, path] : {std::pair{std::string("@REST_SCREENSHOT@"), restShot},
                                      std::pair{std::string("@SCREENSHOT@"), shot}})
        script.replace(script.find(token), token.size(), path.string());
    std::ofstream(work / "script.txt") << script;

    const std::string command =
        "xvfb-run -a -s '-screen 0 1080x1920x24' " DEEPCAST_PROGRAM " --software --seed 5 --save " +
        (work / "progress.db").string() + " --script " + (work / "script.txt").string() +
        " --log " + (work / "log.txt").string() + " > " + (work / "out.txt").string() + " 2> " +
        (work / "err.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << Slurp(work / "err.txt");

    Picture rest = Load(restShot);
    Picture picture = Load(shot);
    ASSERT_TRUE(rest.surface) << "no readable screenshot at " << restShot;
    ASSERT_TRUE(picture.surface) << "no readable screenshot at " << shot;
    ASSERT_GT(picture.width(), 0);
    const double scale = picture.width() / 1080.0;  // the window keeps the 9:16 reference shape
    auto toPixel = [&](std::pair<float, float> reference) {
        return std::pair<int, int>{static_cast<int>(reference.first * scale),
                                   static_cast<int>(picture.height() - reference.second * scale)};
    };

    // Not a blank or uniform frame.
    std::set<int> colours;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) {
            Rgb c = picture.At(x, y);
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    EXPECT_GT(colours.size(), 200u);

    auto positions = Positions(Slurp(work / "out.txt"));
    ASSERT_TRUE(positions.count("StartThrowButton") && positions.count("GoldText0"))
        << Slurp(work / "out.txt");

    // At rest the start-throw button is orange where it stands: left of the hook drawn on its
    // middle (its pivot is its bottom centre). Mid-throw it is hidden.
    auto [bx, by] = toPixel(positions["StartThrowButton"]);
    auto orange = [](Rgb c) { return c.r > 200 && c.g > 90 && c.g < 210 && c.b < 110; };
    const int buttonX = bx - static_cast<int>(100 * scale);
    const int buttonY = by - static_cast<int>(160 * scale);
    EXPECT_GT(rest.Share(buttonX, buttonY, static_cast<int>(20 * scale), orange), 0.5);
    EXPECT_LT(picture.Share(buttonX, buttonY, static_cast<int>(20 * scale), orange), 0.1);
    // The gold label is drawn in gold yellow, with its coin beside it; mid-throw it has slid off
    // the water with the rest of the top bar.
    auto [gx, gy] = toPixel(positions["GoldText0"]);
    auto gold = [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 120; };
    EXPECT_GT(rest.Share(gx, gy, 60, gold), 0.03);
    EXPECT_LT(picture.Share(gx, gy, 60, gold), 0.01);
    // Mid-throw the camera is under water: the middle of the frame is deep blue.
    EXPECT_GT(picture.Share(picture.width() / 2, picture.height() / 2, 60,
                            [](Rgb c) { return c.b > c.r + 30; }),
              0.6);
}

}  // namespace
