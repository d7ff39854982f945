/*
 * Shows one arena at a time in the menu, pages between arenas and opens the chat group's link once
 * it has been checked. OnStart turns the saved "WaveIndex" into the arena to show and draws it
 * without a slide; the arrow handlers move arenaIndex one step and call ArenaPanelUpdate, which
 * writes the name, picture and description. Won, current and locked are told apart by comparing an
 * index with completedArenaIndex, so that field has to be set before the first draw. DiscordJoin
 * hands nothing to the platform unless LinkHost accepts the link.
 */
#include "Scripts/Managers/MenuManager.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "Scripts/Menu/PopUpController.h"
#include "engine/backend/Platform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace {

const std::string kLocked =
    "<color=red> Complete the previous arena to play in this arena. </color>";
const std::string kCompleted = "<color=green>You have completed this arena.  </color>";
// A locked arena's picture is shown dimmed, as if behind frosted glass.
constexpr engine::Color kLockedTint{0.45f, 0.47f, 0.55f, 1};

// Null stands for an index outside the list, so picture or description lists shorter than
// arenaNames are handled by the caller's null check. The pointer leads into the vector and is good
// only until the vector changes.
template <typename T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size())
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
}

}  // namespace

void MenuManager::OnStart() {
    if (arenaImage) imageRect = *arenaImage->gameObject().GetComponent<engine::RectTransform>();
    // A save past the last arena (every arena won) shows the last one, completed; a negative
    // one can only be a damaged save and counts as the first arena.
    const int reached = std::max(engine::SaveStore::Current().GetInt("WaveIndex", 0), 0);
    // Kept as saved, not limited to the arenas there are: with 5 arenas and a saved 5, arenaIndex
    // becomes 4, and 4 being below 5 makes the last arena read as completed.
    completedArenaIndex = reached;
    arenaIndex = std::min(reached, arenaCount() - 1);
    // With no arena names the count is 0 and the minimum above gives -1.
    if (arenaIndex < 0) {
        engine::Log::Error("The arena panel has no arenas to show");
        arenaIndex = 0;
        return;
    }
    ArenaPanelUpdate(arenaIndex, +1, true);
}

void MenuManager::ArenaPanelUpdate(int index, int direction, bool instant) {
    const std::string* name = At(arenaNames, index);
    if (!name) {
        engine::Log::Warning("There is no arena " + std::to_string(index) + " to show");
        return;
    }
    if (arenaName) arenaName->setText(*name);
    const engine::SpritePtr* image = At(arenaImages, index);
    engine::SpritePtr picture = image ? *image : nullptr;
    const engine::Color tint = index > completedArenaIndex ? kLockedTint : engine::Color::White();
    // Without a rect there is nothing to slide, so the picture is swapped on the spot even when a
    // slide was asked for.
    if (instant || !imageRect) {
        if (arenaImage) {
            arenaImage->sprite = picture;
            arenaImage->color = tint;
        }
    } else {
        engine::RectTransform& rect = *imageRect;
        const float side = kSlideWidth * static_cast<float>(direction);
        // The callback runs later, when the panel may be gone, so it holds its own references and
        // tests them instead of using this object.
        engine::Ref<engine::Image> shown = arenaImage;
        engine::Ref<engine::RectTransform> moved = imageRect;
        // Paging right makes side 800: the old picture slides to -800, is swapped there, jumps to
        // +800 and slides in to 0, 0.2 seconds in all. Paging left mirrors the signs.
        engine::Sequence(rect.gameObject())
            .Append(engine::TweenAnchoredPosition(rect, {-side, rect.anchoredPosition.y},
                                                  kSlideSeconds))
            .AppendCallback([shown, moved, picture, tint, side] {
                if (shown) {
                    shown->sprite = picture;
                    shown->color = tint;
                }
                if (moved) moved->anchoredPosition.x = side;
            })
            .Append(
                engine::TweenAnchoredPosition(rect, {0, rect.anchoredPosition.y}, kSlideSeconds));
    }
    // The text changes at once, while a sliding picture changes only at the halfway point.
    if (!arenaDescription) return;
    if (index == completedArenaIndex) {
        const std::string* description = At(arenaDescriptions, index);
        arenaDescription->setText(description ? *description : "");
    } else {
        arenaDescription->setText(index > completedArenaIndex ? kLocked : kCompleted);
    }
}

void MenuManager::ArenaChangeLeft() {
    if (arenaIndex <= 0) return;
    --arenaIndex;
    ArenaPanelUpdate(arenaIndex, -1, false);
}

void MenuManager::ArenaChangeRight() {
    // The last arena is the end, with no wrap to the first. An empty list stops here too, since 0
    // + 1 is not below 0.
    if (arenaIndex + 1 >= arenaCount()) return;
    ++arenaIndex;
    ArenaPanelUpdate(arenaIndex, +1, false);
}

std::optional<std::string> MenuManager::LinkHost(const std::string& link) {
    constexpr std::string_view kScheme = "https://";
    constexpr std::size_t kMaxLinkLength = 2000;
    if (link.size() > kMaxLinkLength || !link.starts_with(kScheme)) return std::nullopt;
    // Printable ASCII only, so what is shown is what is opened (no invisible, look-alike or
    // right-to-left characters), and none of the characters a link never holds as they are.
    constexpr std::string_view kNeverInLinks = " \"'<>\\^`{|}";
    // Bytes above ASCII fail whichever way char is signed: as negative values they are not above
    // the space, as positive ones they are not below 0x7f.
    const bool printable = std::all_of(link.begin(), link.end(), [&](char c) {
        return c > ' ' && c < 0x7f && kNeverInLinks.find(c) == std::string_view::npos;
    });
    if (!printable) return std::nullopt;
    // A plain host name: no user or password before it, no port after it.
    const std::size_t end = link.find_first_of("/?#", kScheme.size());
    // The scheme takes 8 characters, so a slash at position 11 leaves a host of 3. With no slash,
    // question mark or hash, end is npos and substr stops at the end of the link.
    const std::string host = link.substr(kScheme.size(), end - std::min(end, kScheme.size()));
    const auto hostChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-';
    };
    // A colon or an at sign is not a host character, which is how a port or a user name gets the
    // link refused.
    if (host.empty() || !std::all_of(host.begin(), host.end(), hostChar) || host.front() == '.' ||
        host.front() == '-' || host.find("..") != std::string::npos)
        return std::nullopt;
    return host;
}

void MenuManager::DiscordJoin() {
    const std::optional<std::string> host = LinkHost(chatGroupLink);
    if (!host) {
        engine::Log::Warning("The chat-group link " + engine::Log::Quote(chatGroupLink) +
                             " is not an https link to a plain host name; nothing is opened");
        ShowNotice("THE CHAT GROUP CANNOT BE OPENED");
        return;
    }
    // The player sees where the link leads before the browser comes up.
    ShowNotice("OPENING\n" + *host);
    engine::Platform::OpenUrl(chatGroupLink);
}
