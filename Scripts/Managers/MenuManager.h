#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The menu's arena panel: one arena at a time, its name, picture (dimmed while locked) and a
// line that says whether it is the arena to play, one already won or one still locked; the
// arrows page through them.
// It also carries the button that opens the players' chat group.
class MenuManager : public engine::Component {
  public:
    int arenaIndex = 0;           // the arena shown
    int completedArenaIndex = 0;  // the saved arena reached: below it won, above it locked
    engine::Ref<engine::Text> arenaName;
    engine::Ref<engine::Image> arenaImage;
    engine::Ref<engine::Text> arenaDescription;
    std::vector<std::string> arenaNames;  // one per arena: their count is the number of arenas
    std::vector<engine::SpritePtr> arenaImages;
    std::vector<std::string> arenaDescriptions;
    engine::Ref<engine::RectTransform> imageRect;  // taken from arenaImage at start
    std::string chatGroupLink;

    static constexpr float kSlideWidth = 800;
    static constexpr float kSlideSeconds = 0.1f;

    // Shows arena `index`, sliding the picture out and the new one in from the side of
    // `direction` (+1 paging right, -1 left) unless `instant`. An index outside the arenas
    // changes nothing.
    void ArenaPanelUpdate(int index, int direction, bool instant);
    void ArenaChangeLeft();
    void ArenaChangeRight();
    // Opens the chat group's link, showing the host it leads to; only an https link to a plain
    // host name is handed to the system.
    void DiscordJoin();

    int arenaCount() const { return static_cast<int>(arenaNames.size()); }
    // The host an https link of printable ASCII, at most 2,000 characters, leads to, when that
    // host is a plain name of letters, digits, dots and hyphens (no user, password or port);
    // otherwise nothing.
    static std::optional<std::string> LinkHost(const std::string& link);

  protected:
    void OnStart() override;
};
