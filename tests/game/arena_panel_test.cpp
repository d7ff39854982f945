#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "Scripts/Data/ArenaContent.h"
#include "Scripts/Managers/MenuManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr float kDt = 0.01f;
constexpr int kArenas = 5;
const std::string kLocked =
    "<color=red> Complete the previous arena to play in this arena. </color>";
const std::string kCompleted = "<color=green>You have completed this arena.  </color>";

// An arena panel of five arenas, each with a picture of its own, opened on the saved arena.
struct ArenaPanelTest : GameTest {
    MenuManager* panel = nullptr;
    Image* image = nullptr;
    RectTransform* rect = nullptr;
    std::vector<SpritePtr> pictures;

    void Open(int savedIndex = -100) {
        if (savedIndex != -100) store.SetInt("WaveIndex", savedIndex);
        pictures.clear();
        {
            Scene::Batch batch(scene);
            MakePopUp();
            GameObject& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            GameObject& picture = scene.CreateObject("ArenaImage", &canvas.transform());
            rect = &picture.AddComponent<RectTransform>();
            rect->anchoredPosition = {0, 40};
            image = &picture.AddComponent<Image>();
            panel = &scene.CreateObject("MenuManager").AddComponent<MenuManager>();
            panel->arenaName = MakeLabel("ArenaName");
            panel->arenaDescription = MakeLabel("ArenaDescription");
            panel->arenaImage = *image;
            for (int i = 0; i < kArenas; ++i) {
                pictures.push_back(std::make_shared<Sprite>());
                panel->arenaNames.push_back("Arena " + std::to_string(i));
                panel->arenaImages.push_back(pictures.back());
                panel->arenaDescriptions.push_back("About " + std::to_string(i));
            }
        }
        runtime.Step(kDt);
    }
    std::string Name() const { return panel->arenaName->text(); }
    std::string Line() const { return panel->arenaDescription->text(); }
    int PictureShown() const {
        for (int i = 0; i < kArenas; ++i)
            if (image->sprite == pictures[i]) return i;
        return -1;
    }
};

TEST_F(ArenaPanelTest, OpensOnTheArenaReachedWithoutASlide) {
    struct Case {
        int saved;  // -100: nothing saved
        int shown;
        std::string line;
    };
    const std::vector<Case> cases{
        {-100, 0, "About 0"},
        {2, 2, "About 2"},
        {4, 4, "About 4"},
        // Every arena won, or a save from a longer arena list: the last arena, completed.
        {5, 4, kCompleted},
        {40, 4, kCompleted},
        // A damaged save counts as the first arena.
        {-3, 0, "About 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        store.DeleteAll();
        Open(c.saved);
        EXPECT_EQ(panel->arenaIndex, c.shown);
        EXPECT_EQ(Name(), "Arena " + std::to_string(c.shown));
        EXPECT_EQ(Line(), c.line);
        EXPECT_EQ(PictureShown(), c.shown);
        EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 40}));
        Destroy(panel->gameObject());
        runtime.Step(kDt);
    }
}

TEST_F(ArenaPanelTest, PagingMarksBeatenAndLockedArenasAndSlidesThePicture) {
    Open(2);
    struct Step {
        bool right;
        int shown;
        std::string line;
    };
    const std::vector<Step> steps{{false, 1, kCompleted}, {false, 0, kCompleted},
                                  {true, 1, kCompleted},  {true, 2, "About 2"},
                                  {true, 3, kLocked},     {true, 4, kLocked}};
    for (const Step& step : steps) {
        const int before = PictureShown();
        step.right ? panel->ArenaChangeRight() : panel->ArenaChangeLeft();
        // The name and the line change at once; the old picture slides out first.
        EXPECT_EQ(Name(), "Arena " + std::to_string(step.shown));
        EXPECT_EQ(Line(), step.line);
        Run(0.05f, kDt);
        EXPECT_EQ(PictureShown(), before);
        const float out = rect->anchoredPosition.x * (step.right ? -1 : 1);
        EXPECT_GT(out, 0);
        EXPECT_LT(out, MenuManager::kSlideWidth);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 40);
        Run(0.06f, kDt);
        EXPECT_EQ(PictureShown(), step.shown);
        // A locked arena's picture is dimmed.
        EXPECT_EQ(image->color == Color::White(), step.line != kLocked);
        EXPECT_GT(rect->anchoredPosition.x * (step.right ? 1 : -1), 0);
        Run(0.2f, kDt);
        EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 40}));
    }
    // Past the last arena, and before the first, nothing moves.
    panel->ArenaChangeRight();
    Run(0.05f, kDt);
    EXPECT_EQ(panel->arenaIndex, 4);
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 40}));
    for (int i = 0; i < kArenas; ++i) panel->ArenaChangeLeft();
    Run(0.5f, kDt);
    panel->ArenaChangeLeft();
    Run(0.05f, kDt);
    EXPECT_EQ(panel->arenaIndex, 0);
    EXPECT_EQ(Name(), "Arena 0");
    EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 40}));
}

// Only an https link to a plain host name is opened, and the player sees the host first.
TEST_F(ArenaPanelTest, OnlyAnHttpsLinkToAPlainHostIsOpenedAndItsHostShown) {
    HeadlessBackend backend;
    Open();
    struct Case {
        std::string link;
        std::string host;  // empty: refused
    };
    const std::vector<Case> cases{
        {"https://chat.example/join/abc", "chat.example"},
        {"https://chat-1.example.org", "chat-1.example.org"},
        {"https://chat.example?invite=a&b=c", "chat.example"},
        {"http://chat.example/join", ""},
        {"HTTPS://chat.example", ""},
        {"javascript:alert(1)", ""},
        {"https://javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"https:///etc/passwd", ""},
        {"https://user:password@chat.example/", ""},
        {"https://chat.example@evil.example/", ""},
        {"https://chat.example:8443/", ""},
        {"https://chat.example/a b", ""},
        {"https://chat.example/`reboot`", ""},
        {"https://chat.example/\n--x", ""},
        {"https://chat.example/\xe2\x80\xaegpj.exe", ""},  // a right-to-left override
        {"https://chat\xe2\x80\x8b.example/", ""},         // a zero-width space
        {"https://chat.example/\xe2\x80\xa8", ""},         // a line separator
        {"https://.example/", ""},
        {"https://chat..example/", ""},
        {"https://chat.example/" + std::string(1980, 'a'), ""},
        {"https://chat.example/" + std::string(1979, 'a'), "chat.example"},
        {"https://", ""},
        {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.substr(0, 60));
        const std::size_t opened = backend.openedUrls().size();
        panel->chatGroupLink = c.link;
        LogCapture log;
        panel->DiscordJoin();
        const bool opens = !c.host.empty();
        EXPECT_EQ(backend.openedUrls().size(), opened + (opens ? 1 : 0));
        if (opens) {
            EXPECT_EQ(backend.openedUrls().back(), c.link);
        }
        EXPECT_EQ(Notice(), opens ? "OPENING\n" + c.host : "THE CHAT GROUP CANNOT BE OPENED");
        for (const LogLine& line : log.Lines())
            EXPECT_EQ(line.text.find_first_of("\n\r"), std::string::npos) << "one line";
        Run(3, 0.05f);  // the notice closes
    }
}

TEST(ShippedArenas, EveryArenaHasItsWaveName_APictureAndAnHttpsChatLink) {
    LogCapture log;
    Sprites::SetContentRoot(DEEPCAST_SOURCE_CONTENT_DIR);
    const ArenaSettings arenas = ArenaSettings::Load(DEEPCAST_SOURCE_CONTENT_DIR "/arenas.json",
                                                     DEEPCAST_SOURCE_CONTENT_DIR "/settings.json");
    for (const LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
    const std::vector<std::string> waveNames{
        "Green Shore", "Meadow Pier",   "Sun Dunes",    "Dry Oasis",   "Frost Cliffs",
        "Ice Harbour", "Ember Rocks",   "Ash Bridge",   "Night Marsh", "Mire Gate",
        "Old Shore",   "Dune Fortress", "Frozen Throne"};
    EXPECT_EQ(arenas.names, waveNames);
    ASSERT_EQ(arenas.images.size(), waveNames.size());
    for (std::size_t i = 0; i < waveNames.size(); ++i) {
        ASSERT_TRUE(arenas.images[i]) << i;
        EXPECT_FALSE(arenas.descriptions[i].empty()) << i;
    }
    EXPECT_TRUE(MenuManager::LinkHost(arenas.chatGroupLink));
}

}  // namespace
