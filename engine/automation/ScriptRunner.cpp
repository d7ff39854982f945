#include "engine/automation/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/Loop.h"
#include "engine/core/ParseNumber.h"
#include "engine/input/Pointer.h"
#include "engine/scene/Runtime.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Why a command failed; caught by Run, which adds the script name and line.
struct CommandFailed {
    std::string why;
};

[[noreturn]] void Fail(std::string why) {
    throw CommandFailed{std::move(why)};
}

constexpr std::string_view kBlanks = " \t";
// More frames than any script means to run (a month at 60 frames a second); beyond it a typo.
constexpr double kMaxFrames = 1.6e8;

std::string_view Trim(std::string_view text) {
    std::size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(kBlanks);
    return text.substr(begin, end - begin + 1);
}

// The shortest text that reads back as the same float; "-0" prints as "0".
std::string FormatFloat(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0f : value);
    return std::string(buffer, result.ptr);
}

// Splits "a b" into its blank-separated words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    while (!(text = Trim(text)).empty()) {
        std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

// Whether a graphic of `object` or its descendants can take a press.
bool HasRaycastTarget(GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->raycastTarget && graphic->enabled()) return true;
    for (Transform* child : object.transform().children())
        if (HasRaycastTarget(child->gameObject())) return true;
    return false;
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append(1, '\'').append(text).append(1, '\'');
    return quoted;
}

std::string_view RequireName(std::string_view command, std::string_view arguments) {
    if (arguments.empty()) Fail(std::string(command) + " needs an object name");
    return arguments;
}

void RequireNoArguments(std::string_view command, std::string_view arguments) {
    if (!arguments.empty())
        Fail(std::string(command) + " takes no arguments, got " + Quoted(arguments));
}

Vec2 ParsePoint(std::string_view command, std::string_view arguments) {
    std::vector<std::string_view> words = Words(arguments);
    Vec2 point;
    if (words.size() != 2 || !ParseWhole(words[0], point.x) || !ParseWhole(words[1], point.y) ||
        !std::isfinite(point.x) || !std::isfinite(point.y))
        Fail(std::string(command) + " needs two numbers X Y (reference pixels), got " +
             Quoted(arguments));
    return point;
}

}  // namespace

ScriptRunner::ScriptRunner(Backend& backend, Runtime& runtime, std::ostream& out, std::ostream& err)
    : backend_(backend), runtime_(runtime), out_(out), err_(err) {}

int ScriptRunner::RunFile(const std::filesystem::path& path) {
    std::error_code ec;
    std::string why;
    if (!std::filesystem::exists(path, ec)) {
        why = ": no such file";
    } else if (std::filesystem::is_directory(path, ec)) {
        why = ": it is a folder";
    }
    std::ifstream file;
    if (why.empty()) file.open(path, std::ios::binary);
    std::ostringstream text;
    if (file.is_open()) text << file.rdbuf();
    if (!file.is_open() || file.bad()) {
        err_ << path.string() << ": cannot read the script" << why << std::endl;
        return 1;
    }
    return Run(text.str(), path.string());
}

int ScriptRunner::Run(std::string_view script, std::string_view scriptName) {
    int lineNumber = 0;
    while (!script.empty()) {
        ++lineNumber;
        std::size_t end = std::min(script.find('\n'), script.size());
        std::string_view line = script.substr(0, end);
        script.remove_prefix(std::min(end + 1, script.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::size_t commandBegin = line.find_first_not_of(kBlanks);
        if (commandBegin == std::string_view::npos || line[commandBegin] == '#') continue;
        line.remove_prefix(commandBegin);
        std::size_t commandEnd = std::min(line.find_first_of(kBlanks), line.size());
        std::string_view command = line.substr(0, commandEnd);
        // The raw arguments keep everything after the one blank that ends the command word.
        std::string_view raw = line.substr(std::min(commandEnd + 1, line.size()));
        std::string_view arguments = Trim(raw.substr(0, std::min(raw.find('#'), raw.size())));
        try {
            if (Execute(command, arguments, raw) == Next::Quit) return 0;
        } catch (const CommandFailed& failure) {
            err_ << scriptName << ':' << lineNumber << ": " << failure.why << std::endl;
            return 1;
        }
    }
    return 0;
}

ScriptRunner::Next ScriptRunner::Execute(std::string_view command, std::string_view arguments,
                                         std::string_view rawArguments) {
    if (command == "wait") {
        double seconds = 0;
        if (!ParseWhole(arguments, seconds) || !std::isfinite(seconds) || seconds < 0)
            Fail("wait needs a number of seconds, 0 or more, got " + Quoted(arguments));
        float frameTime = backend_.FrameTime();
        if (!(frameTime > 0) || !std::isfinite(frameTime))
            Fail("wait cannot count frames: the backend's frame time is " + FormatFloat(frameTime) +
                 " s, not a positive duration");
        double frames = seconds / frameTime;
        if (frames > kMaxFrames) Fail("wait " + std::string(arguments) + " is too long");
        // A thousandth of a frame absorbs the rounding of a float frame time (0.02f is a hair
        // under 0.02), so "wait 1" at 50 frames a second is 50 frames, not 51.
        StepFrames(static_cast<long long>(std::ceil(frames - 1e-3)));
    } else if (command == "frames") {
        long long frames = 0;
        if (!ParseWhole(arguments, frames) || frames < 0)
            Fail("frames needs a whole number of frames, 0 or more, got " + Quoted(arguments));
        if (frames > kMaxFrames) Fail("frames " + std::string(arguments) + " is too many");
        StepFrames(frames);
    } else if (command == "tap") {
        Tap(RequireName(command, arguments));
    } else if (command == "hold") {
        MovePointer(true, ParsePoint(command, arguments));
    } else if (command == "move") {
        MovePointer(Pointer::held(), ParsePoint(command, arguments));
    } else if (command == "release") {
        RequireNoArguments(command, arguments);
        Pointer::Set(false, Pointer::position());
        StepFrames(1);
    } else if (command == "text") {
        GameObject& object = FindUnique(RequireName(command, arguments));
        const Text* label = object.GetComponent<Text>();
        if (!label) Fail(Quoted(arguments) + " has no text label");
        out_ << arguments << ": " << label->text() << '\n';
    } else if (command == "active") {
        GameObject& object = FindUnique(RequireName(command, arguments));
        out_ << arguments << ": " << (object.activeInHierarchy() ? "true" : "false") << '\n';
    } else if (command == "position") {
        Vec3 position = FindUnique(RequireName(command, arguments)).transform().position();
        out_ << arguments << ": " << FormatFloat(position.x) << ' ' << FormatFloat(position.y)
             << '\n';
    } else if (command == "buttons") {
        RequireNoArguments(command, arguments);
        for (const auto& object : runtime_.scene().objects()) {
            const Button* button = object->GetComponent<Button>();
            if (button && button->isActiveAndEnabled() && button->interactable())
                out_ << object->name() << '\n';
        }
    } else if (command == "prefs") {
        RequireNoArguments(command, arguments);
        for (const SaveStore::Entry& entry : SaveStore::Current().Entries()) {
            out_ << entry.key << '=';
            if (entry.kind == SaveStore::Kind::Int) {
                out_ << static_cast<long long>(entry.value);
            } else {
                out_ << FormatFloat(static_cast<float>(entry.value));
            }
            out_ << '\n';
        }
    } else if (command == "expect-log") {
        if (rawArguments.empty()) Fail("expect-log needs the text of a log line");
        if (!log_.Contains(rawArguments))
            Fail("no debug-log line equal to " + Quoted(rawArguments) + " since the run began");
    } else if (command == "screenshot") {
        if (arguments.empty()) Fail("screenshot needs a file name");
        std::string why;
        if (!backend_.SaveScreenshot(std::string(arguments), why))
            Fail("cannot save the screenshot " + Quoted(arguments) + ": " + why);
    } else if (command == "quit") {
        RequireNoArguments(command, arguments);
        return Next::Quit;
    } else {
        Fail("unknown command " + Quoted(command));
    }
    out_.flush();
    return Next::Continue;
}

void ScriptRunner::StepFrames(long long frames) {
    for (long long i = 0; i < frames; ++i)
        if (!RunFrame(backend_, runtime_)) Fail("the window was closed before the script ended");
}

GameObject& ScriptRunner::FindUnique(std::string_view name) const {
    GameObject* found = nullptr;
    int count = 0;
    for (const auto& object : runtime_.scene().objects()) {
        if (object->name() != name) continue;
        found = object.get();
        ++count;
    }
    if (count == 0) Fail("no object named " + Quoted(name) + " in the scene");
    if (count > 1)
        Fail(std::to_string(count) + " objects are named " + Quoted(name) +
             "; the name must be unique");
    return *found;
}

void ScriptRunner::Tap(std::string_view name) {
    GameObject& object = FindUnique(name);
    Button* button = object.GetComponent<Button>();
    if (!button) Fail(Quoted(name) + " is not a button");
    if (!object.activeInHierarchy()) Fail(Quoted(name) + " is not active");
    if (!button->isActiveAndEnabled()) Fail("the button of " + Quoted(name) + " is disabled");
    if (!button->interactable()) Fail(Quoted(name) + " is not interactable");
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) Fail(Quoted(name) + " has no rect transform to tap");

    UiSystem& ui = runtime_.scene().Service<UiSystem>();
    ui.Refresh();  // first, so a button a layout placed since the last frame is aimed at anew
    Vec2 centre = rect->ScreenRect().Center();
    GameObject* top = ui.RaycastTop(centre);
    std::string where =
        " at its centre (" + FormatFloat(centre.x) + ", " + FormatFloat(centre.y) + ")";
    if (!HasRaycastTarget(object))
        Fail(Quoted(name) + " takes no presses: none of its graphics is a raycast target");
    if (!top) Fail(Quoted(name) + " takes no presses: no raycast target" + where);
    // A press on a part of the button (its label, its icon) goes to the button.
    if (ui.ControlAt(centre) != button)
        Fail(Quoted(name) + " is covered by " + Quoted(top->name()) + where);

    // The button may be gone after these frames (its handler can load another scene).
    MovePointer(true, centre);
    MovePointer(false, centre);
}

void ScriptRunner::MovePointer(bool held, Vec2 referencePoint) {
    Pointer::Set(held, Canvas::ReferenceToScreen(referencePoint));
    StepFrames(1);
}

}  // namespace engine
