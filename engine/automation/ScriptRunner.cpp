/*
 * Drives a running game from a text script: it steps frames, moves the pointer, waits for
 * conditions and prints what the scene holds. ReadLines first splits the whole script into lines
 * and pairs each block with its end; RunLines then walks a range of them, handing blocks to
 * RunBlock, which calls RunLines again, and plain commands to Execute. A failing command throws
 * CommandFailed, which gains its line number on the way out and ends the run with status 1. Time
 * passes for the game only through StepFrames, so the commands that wait or press all go through
 * it.
 */
#include "engine/automation/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/automation/TextCheck.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Loop.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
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

// Why a command failed; caught by Run, which adds the script name and line. `line` is set by the
// innermost line that runs the failing command.
struct CommandFailed {
    std::string why;
    // 0 means not yet known; script lines count from 1, so it cannot be mistaken for a real one.
    int line = 0;
};

// Leaves the line at 0 for RunLines to fill in. ReadLines throws with a line number of its own
// instead, since no RunLines is above it.
[[noreturn]] void Fail(std::string why) {
    throw CommandFailed{std::move(why)};
}

constexpr std::string_view kBlanks = " \t";
constexpr double kDefaultWaitSeconds = 60;
// The limit of repeat-until counts passes through the block, while that of wait-until is in
// seconds.
constexpr int kDefaultMaxPasses = 100;
// Blocks run by recursion; far deeper than any script needs, well within the stack.
constexpr std::size_t kMaxNesting = 64;
// A script is a page or two of commands; anything far larger is no script.
constexpr std::size_t kMaxScriptBytes = 1 << 20;
// What an error line quotes of the script or its path, at most.
constexpr std::size_t kMaxQuotedBytes = 400;
// More frames than any script means to run (a month at 60 frames a second); beyond it a typo.
constexpr double kMaxFrames = 1.6e8;

std::string_view Trim(std::string_view text) {
    std::size_t begin = text.find_first_not_of(kBlanks);
    // Text of blanks only gives an empty view; the search from the back below then surely finds a
    // character.
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(kBlanks);
    return text.substr(begin, end - begin + 1);
}

// The shortest text that reads back as the same float; "-0" prints as "0".
std::string FormatFloat(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value == 0 ? 0.0f : value);
    // to_chars writes no terminating zero, so the end it returns sets the length. The shortest
    // form of a float is well under 32 characters.
    return std::string(buffer, result.ptr);
}

// Splits "a b" into its blank-separated words.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    // Trimming before each word skips runs of blanks: "3  4" gives "3", leaves "  4", gives "4",
    // and the empty rest ends the loop.
    while (!(text = Trim(text)).empty()) {
        // The last word has no blank after it, and min turns the npos of that search into the
        // text's length.
        std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

// Whether a graphic of `object` or its descendants can take a press.
bool HasRaycastTarget(GameObject& object) {
    // An inactive object rules out its whole subtree, so the search stops here without looking at
    // its children.
    if (!object.activeInHierarchy()) return false;
    for (const Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->raycastTarget && graphic->enabled()) return true;
    for (Transform* child : object.transform().children())
        if (HasRaycastTarget(child->gameObject())) return true;
    return false;
}

// Escaped, so an error line can neither be split nor drive the tester's terminal.
std::string Quoted(std::string_view text) {
    return "'" + Log::Escape(text, kMaxQuotedBytes) + "'";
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
    // A third word is refused as well as a missing one, and so are infinities and NaN, which could
    // otherwise parse as numbers and end up as a pointer position.
    if (words.size() != 2 || !ParseWhole(words[0], point.x) || !ParseWhole(words[1], point.y) ||
        !std::isfinite(point.x) || !std::isfinite(point.y))
        Fail(std::string(command) + " needs two numbers X Y (reference pixels), got " +
             Quoted(arguments));
    return point;
}

// WaitUntil passes its default through this so that a default and a written limit take the same
// path through FramesFor; 60 becomes "60".
std::string FormatSeconds(double seconds) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return std::string(buffer, result.ptr);
}

// The frames that make `seconds` (a number, 0 or more, as the script wrote it) at `frameTime`.
long long FramesFor(std::string_view command, std::string_view seconds, float frameTime) {
    double value = 0;
    if (!ParseWhole(seconds, value) || !std::isfinite(value) || value < 0)
        Fail(std::string(command) + " needs a number of seconds, 0 or more, got " +
             Quoted(seconds));
    // Written as a negated comparison so that a NaN frame time is refused too.
    if (!(frameTime > 0) || !std::isfinite(frameTime))
        Fail(std::string(command) + " cannot count frames: the backend's frame time is " +
             FormatFloat(frameTime) + " s, not a positive duration");
    // With a float frame time of 1/60, one second gives about 59.999997 frames, which rounds up to
    // 60. For 0 seconds the sum below is the ceiling of -0.001, which is 0 frames. The upper bound
    // is checked first, so the conversion to a whole number cannot overflow.
    double frames = value / frameTime;
    if (frames > kMaxFrames)
        Fail(std::string(command) + " " + Log::Escape(seconds, kMaxQuotedBytes) + " is too long");
    // A thousandth of a frame absorbs the rounding of a float frame time (0.02f is a hair under
    // 0.02), so "wait 1" at 50 frames a second is 50 frames, not 51.
    return static_cast<long long>(std::ceil(frames - 1e-3));
}

// 0 is allowed: repeat then skips its block, and repeat-until demands that its condition hold at
// the first look.
int ParsePasses(std::string_view command, std::string_view passes) {
    int value = 0;
    if (!ParseWhole(passes, value) || value < 0)
        Fail(std::string(command) + " needs a whole number of passes, 0 or more, got " +
             Quoted(passes));
    return value;
}

std::string_view TrimEnd(std::string_view text) {
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);  // npos + 1 is 0
}

// Takes a last word that is a number off `text`, when words precede it, and returns it; returns
// an empty view and leaves `text` as it is otherwise.
std::string_view TakeLimit(std::string_view& text) {
    // "Door 2 5" gives the limit "5" and leaves "Door 2". "Door 2" alone gives the limit "2" and
    // leaves "Door", so a name that ends in a separate number needs a limit written after it. A
    // single word stays a name even when it is a number.
    std::size_t blank = text.find_last_of(kBlanks);
    if (blank == std::string_view::npos) return {};
    std::string_view last = text.substr(blank + 1);
    double number = 0;
    if (!ParseWhole(last, number)) return {};
    text = TrimEnd(text.substr(0, blank));
    return last;
}

}  // namespace

// What wait-until and repeat-until wait for, read from the words after the command:
//   active NAME [LIMIT], inactive NAME [LIMIT], text NAME "TEXT" [LIMIT] or log "TEXT" [LIMIT].
// TEXT sits in double quotes, so that a text ending in a number is never taken for the limit;
// inside them '#' and blanks are part of it.
struct ScriptRunner::Condition {
    // These are views into the line given to the constructor, so that text must outlive the
    // condition.
    std::string_view kind;
    std::string_view name;   // the object, for all kinds but log
    std::string_view text;   // the label text or the log line
    std::string_view limit;  // as written; empty when the script gave none
    // How far Holds has read the log. Starting at 0 makes the first look cover lines captured
    // before the command ran.
    std::size_t logLinesRead = 0;

    // `arguments` are the words without the comment, `raw` the line after the command.
    Condition(const std::string& command, std::string_view arguments, std::string_view raw) {
        kind = arguments.substr(0, std::min(arguments.find_first_of(kBlanks), arguments.size()));
        if (kind == "active" || kind == "inactive") {
            name = Trim(arguments.substr(kind.size()));
            // Only tested for being a number here. FramesFor or ParsePasses applies the stricter
            // rules later, so 2.5 is fine as seconds but refused as a number of passes.
            limit = TakeLimit(name);
            if (name.empty()) Fail(command + " " + std::string(kind) + " needs an object name");
            return;
        }
        const bool isText = kind == "text";
        if (!isText && kind != "log")
            Fail(command +
                 " needs a condition: active NAME, inactive NAME, text NAME \"TEXT\" or log "
                 "\"TEXT\"" +
                 (kind.empty() ? "" : ", got " + Quoted(kind)));
        // Read from the raw line because the arguments were cut at the first '#', which may lie
        // inside the quotes. With text Score "3 # 4" 10 # note, the text is 3 # 4 and the limit is
        // 10.
        std::string_view rest = raw.substr(raw.find_first_not_of(kBlanks) + kind.size());
        std::size_t open = rest.find('"');
        // Without an opening quote, close becomes npos as well, so the one test of close below
        // covers both missing quotes.
        std::size_t close = open == std::string_view::npos ? open : rest.find('"', open + 1);
        name = Trim(rest.substr(0, std::min(open, rest.size())));
        // The comparison refuses two opposite mistakes: a text condition with no name before the
        // quote, and a log condition with something there.
        if (close == std::string_view::npos || name.empty() == isText)
            Fail(command + (isText ? " text needs an object name and the text in double quotes"
                                   : " log needs the text of a log line in double quotes"));
        // Ends at the first quote after the opening one, as there is no way to escape a quote. An
        // empty text between the quotes is accepted.
        text = rest.substr(open + 1, close - open - 1);
        std::string_view after = rest.substr(close + 1);
        // Whatever follows the closing quote up to a comment becomes the limit, unchecked; words
        // that are no number are refused when it is parsed.
        limit = Trim(after.substr(0, std::min(after.find('#'), after.size())));
    }

    // The condition as the script wrote it, without its limit.
    std::string Shown() const {
        std::string shown = Log::Escape(kind, kMaxQuotedBytes);
        if (!name.empty()) shown.append(" ").append(Log::Escape(name, kMaxQuotedBytes));
        if (kind == "text" || kind == "log")
            shown.append(" \"").append(Log::Escape(text, kMaxQuotedBytes)).append("\"");
        return shown;
    }
};

ScriptRunner::ScriptRunner(Backend& backend, Runtime& runtime, std::ostream& out, std::ostream& err)
    : backend_(backend), runtime_(runtime), out_(out), err_(err) {}

// A file that cannot be read or is too large gives 1, the same status as a script that fails.
int ScriptRunner::RunFile(const std::filesystem::path& path) {
    FileRefusal refusal{};
    const std::optional<std::string> text =
        ReadBoundedFile(path.string(), kMaxScriptBytes, refusal);
    if (!text) {
        err_ << Log::Escape(path.string(), kMaxQuotedBytes) << ": the script "
             << refusal.Describe(kMaxScriptBytes) << std::endl;
        return 1;
    }
    return Run(*text, path.string());
}

int ScriptRunner::Run(std::string_view script, std::string_view scriptName) {
    try {
        // The whole script is read before its first command runs, so an unbalanced block is
        // reported without the game having moved a frame.
        std::vector<Line> lines = ReadLines(script);
        RunLines(lines, 0, lines.size());
    } catch (const CommandFailed& failure) {
        err_ << scriptName << ':' << failure.line << ": " << failure.why << std::endl;
        return 1;
    }
    return 0;
}

// Splits the script into command lines and links each block's opening line to its end. A stack of
// open blocks pairs them, so an end closes the innermost one.
std::vector<ScriptRunner::Line> ScriptRunner::ReadLines(std::string_view script) {
    std::vector<Line> lines;
    std::vector<std::size_t> open;  // the blocks not yet closed, innermost last
    int lineNumber = 0;
    while (!script.empty()) {
        // Blank and comment lines are counted before they are skipped, so errors give the line
        // number an editor shows.
        ++lineNumber;
        std::size_t end = std::min(script.find('\n'), script.size());
        std::string_view text = script.substr(0, end);
        // The last line may lack a newline; min keeps the step over it within the text.
        script.remove_prefix(std::min(end + 1, script.size()));
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);

        std::size_t commandBegin = text.find_first_not_of(kBlanks);
        if (commandBegin == std::string_view::npos || text[commandBegin] == '#') continue;
        text.remove_prefix(commandBegin);
        Line line;
        line.number = lineNumber;
        std::size_t commandEnd = std::min(text.find_first_of(kBlanks), text.size());
        line.command = text.substr(0, commandEnd);
        // Only the one blank after the command is dropped. The rest stays as written, '#' and
        // further blanks included, because expect-log compares it whole and conditions look for
        // their quotes in it.
        line.rawArguments = text.substr(std::min(commandEnd + 1, text.size()));
        line.arguments = Trim(line.rawArguments.substr(
            0, std::min(line.rawArguments.find('#'), line.rawArguments.size())));

        if (line.command == "repeat" || line.command == "repeat-until") {
            if (open.size() == kMaxNesting)
                throw CommandFailed{
                    "blocks nest more than " + std::to_string(kMaxNesting) + " deep", lineNumber};
            // The index this line gets when it is pushed below.
            open.push_back(lines.size());
        } else if (line.command == "end") {
            if (open.empty()) throw CommandFailed{"end without a repeat to close", lineNumber};
            if (!line.arguments.empty())
                throw CommandFailed{"end takes no arguments, got " + Quoted(line.arguments),
                                    lineNumber};
            lines[open.back()].end = lines.size();
            open.pop_back();
        }
        lines.push_back(line);
    }
    if (!open.empty()) {
        // The innermost block still open is the one reported.
        const Line& unclosed = lines[open.back()];
        throw CommandFailed{std::string(unclosed.command) + " has no end", unclosed.number};
    }
    return lines;
}

// Runs the lines from begin up to but not including end. Quit is handed up through the enclosing
// blocks at once, so it ends the whole script and not just the block it stands in.
ScriptRunner::Next ScriptRunner::RunLines(const std::vector<Line>& lines, std::size_t begin,
                                          std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        const Line& line = lines[i];
        Next next = Next::Continue;
        try {
            next = line.end ? RunBlock(lines, i) : Execute(line);
        } catch (CommandFailed& failure) {
            // The innermost call sets the number and outer ones leave it, so a failure inside a
            // block names the failing command and not the repeat. It is caught by reference so
            // that the rethrown object carries the number.
            if (failure.line == 0) failure.line = line.number;
            throw;
        }
        if (next == Next::Quit) return Next::Quit;
        // Moves to the end line, which the loop's increment then passes. Execute therefore does
        // not see an end, which it would refuse as unknown.
        if (line.end) i = line.end;
    }
    return Next::Continue;
}

ScriptRunner::Next ScriptRunner::RunBlock(const std::vector<Line>& lines, std::size_t opening) {
    const Line& line = lines[opening];
    const std::size_t begin = opening + 1;
    if (line.command == "repeat") {
        // The count is parsed once, before the first pass.
        for (int pass = 0, passes = ParsePasses("repeat", line.arguments); pass < passes; ++pass)
            if (RunLines(lines, begin, line.end) == Next::Quit) return Next::Quit;
        return Next::Continue;
    }
    // Built once for all passes, so a log condition remembers which lines it has already seen.
    Condition condition("repeat-until", line.arguments, line.rawArguments);
    const int passes =
        condition.limit.empty() ? kDefaultMaxPasses : ParsePasses("repeat-until", condition.limit);
    // Looked at before each pass and once more after the last. A condition that already holds runs
    // no pass, and a limit of 3 allows up to four looks.
    for (int pass = 0; !Holds(condition); ++pass) {
        if (pass == passes)
            Fail(condition.Shown() + " did not hold within " + std::to_string(passes) + " passes");
        if (RunLines(lines, begin, line.end) == Next::Quit) return Next::Quit;
    }
    return Next::Continue;
}

// Runs one command that is not a block. Each branch checks its own arguments and calls Fail on bad
// ones; only quit returns anything but Continue.
ScriptRunner::Next ScriptRunner::Execute(const Line& line) {
    const std::string_view command = line.command;
    const std::string_view arguments = line.arguments;
    if (command == "wait") {
        StepFrames(FramesFor(command, arguments, backend_.FrameTime()));
    } else if (command == "frames") {
        long long frames = 0;
        if (!ParseWhole(arguments, frames) || frames < 0)
            Fail("frames needs a whole number of frames, 0 or more, got " + Quoted(arguments));
        // The same ceiling as for wait, which FramesFor applies on its own.
        if (frames > kMaxFrames)
            Fail("frames " + Log::Escape(arguments, kMaxQuotedBytes) + " is too many");
        StepFrames(frames);
    } else if (command == "wait-until") {
        WaitUntil(line);
    } else if (command == "tap" || command == "tap-if") {
        Tap(RequireName(command, arguments), command == "tap-if");
    } else if (command == "hold") {
        MovePointer(true, ParsePoint(command, arguments));
    } else if (command == "move") {
        // Keeps the button as it is: a drag after hold, a hover otherwise.
        MovePointer(Pointer::held(), ParsePoint(command, arguments));
    } else if (command == "release") {
        RequireNoArguments(command, arguments);
        // The position is already in screen terms, so it goes straight to Pointer::Set;
        // MovePointer would convert it from reference pixels a second time.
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
    } else if (command == "count") {
        if (arguments.empty()) Fail("count needs a tag");
        out_ << arguments << ": " << runtime_.scene().FindAllWithTag(arguments).size() << '\n';
    } else if (command == "buttons") {
        RequireNoArguments(command, arguments);
        for (const auto& object : runtime_.scene().objects()) {
            const Button* button = object->GetComponent<Button>();
            // Checks only the button's own state. A listed button can still be refused by tap, for
            // instance when something covers it.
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
                // Narrowing to float gives the short form: a double that holds the float 0.1 would
                // print as 0.10000000149011612.
                out_ << FormatFloat(static_cast<float>(entry.value));
            }
            out_ << '\n';
        }
    } else if (command == "expect-log") {
        // Takes the raw text, so a '#' belongs to the expected line and does not start a comment.
        // It looks once and does not wait; wait-until log does.
        if (line.rawArguments.empty()) Fail("expect-log needs the text of a log line");
        if (!log_.Contains(line.rawArguments))
            Fail("no debug-log line equal to " + Quoted(line.rawArguments) +
                 " since the run began");
    } else if (command == "screenshot") {
        if (arguments.empty()) Fail("screenshot needs a file name");
        std::string why;
        if (!backend_.SaveScreenshot(std::string(arguments), why))
            Fail("cannot save the screenshot " + Quoted(arguments) + ": " + why);
    } else if (command == "check-text") {
        RequireNoArguments(command, arguments);
        std::vector<DrawnText> texts;
        std::string why;
        if (!backend_.MeasureTexts(runtime_.scene(), texts, why))
            Fail("check-text cannot measure the frame: " + why);
        const std::vector<std::string> problems = TextProblems(texts, backend_.ScreenSize().y);
        // Problems are printed but do not fail the script; whoever reads the output has to judge
        // the count.
        for (const std::string& problem : problems) out_ << problem << '\n';
        out_ << "check-text: " << problems.size()
             << (problems.size() == 1 ? " problem" : " problems") << '\n';
    } else if (command == "quit") {
        RequireNoArguments(command, arguments);
        return Next::Quit;
    } else {
        Fail("unknown command " + Quoted(command));
    }
    // Flushed after each command, so a program that follows the output sees the results while a
    // long script still runs.
    out_.flush();
    return Next::Continue;
}

void ScriptRunner::StepFrames(long long frames) {
    // The one place where the script advances the game. A count of 0 does nothing.
    for (long long i = 0; i < frames; ++i)
        if (!RunFrame(backend_, runtime_)) Fail("the window was closed before the script ended");
}

void ScriptRunner::WaitUntil(const Line& line) {
    Condition condition("wait-until", line.arguments, line.rawArguments);
    const std::string seconds =
        condition.limit.empty() ? FormatSeconds(kDefaultWaitSeconds) : std::string(condition.limit);
    const long long frames = FramesFor("wait-until", seconds, backend_.FrameTime());
    // The condition is looked at before the first frame and after each one. If it already holds,
    // no time passes; with a limit of 1 second at 50 frames a second, it fails after the look that
    // follows frame 50.
    for (long long frame = 0; !Holds(condition); ++frame) {
        if (frame == frames) Fail(condition.Shown() + " did not hold within " + seconds + " s");
        StepFrames(1);
    }
}

// Changes the condition when it waits for a log line, since each look uses up the lines it has
// read. The other kinds depend only on the scene as it is now.
bool ScriptRunner::Holds(Condition& condition) {
    if (condition.kind == "log") {
        // Only the lines written since the last look are new to this condition.
        const std::vector<LogLine>& lines = log_.Lines();
        // Keeps the start within the vector should the log hold fewer lines than at the last look.
        const std::size_t read = std::min(condition.logLinesRead, lines.size());
        bool found = std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(read), lines.end(),
                                 [&](const LogLine& line) { return line.text == condition.text; });
        condition.logLinesRead = lines.size();
        return found;
    }
    // An object not in the scene counts as inactive: it may come with the next scene.
    GameObject* object = FindNamed(condition.name);
    if (condition.kind == "active") return object && object->activeInHierarchy();
    if (condition.kind == "inactive") return !object || !object->activeInHierarchy();
    // A missing object may still appear, so it only counts as not yet; an object without a label
    // fails at once instead of using up the limit.
    if (!object) return false;
    const Text* label = object->GetComponent<Text>();
    if (!label) Fail(Quoted(condition.name) + " has no text label");
    return label->text() == condition.text;
}

// Gives null when no object has the name and fails when several do. The loop goes on past the
// first match so that the message can tell how many there are. Inactive objects in the list count
// as well.
GameObject* ScriptRunner::FindNamed(std::string_view name) const {
    GameObject* found = nullptr;
    int count = 0;
    for (const auto& object : runtime_.scene().objects()) {
        if (object->name() != name) continue;
        found = object.get();
        ++count;
    }
    if (count > 1)
        Fail(std::to_string(count) + " objects are named " + Quoted(name) +
             "; the name must be unique");
    return found;
}

GameObject& ScriptRunner::FindUnique(std::string_view name) const {
    GameObject* found = FindNamed(name);
    if (!found) Fail("no object named " + Quoted(name) + " in the scene");
    return *found;
}

// For a button that cannot be pressed now, tap fails while tap-if prints the reason and lets the
// script go on. Both fail when the object is not a button or its name is shared.
void ScriptRunner::Tap(std::string_view name, bool onlyIfTappable) {
    GameObject* object = onlyIfTappable ? FindNamed(name) : &FindUnique(name);
    Vec2 centre;
    std::string why = object ? WhyNotTappable(*object, centre) : "not in the scene";
    if (!why.empty()) {
        if (!onlyIfTappable) Fail("cannot tap " + Quoted(name) + ": " + why);
        out_ << name << ": skipped (" << why << ")\n";
        return;
    }
    // The button may be gone after these frames (its handler can load another scene).
    MovePointer(true, centre);
    // Press and release each get a frame of their own, so the game sees both states; a tap takes
    // two frames. The saved point is used again because the object must not be touched after the
    // first frame.
    MovePointer(false, centre);
}

// Returns why the button cannot be pressed, or an empty string when it can. What the object lacks
// altogether throws instead, so tap-if does not skip over it. `centre` is set only once the checks
// of the object's own state have passed.
std::string ScriptRunner::WhyNotTappable(GameObject& object, Vec2& centre) {
    Button* button = object.GetComponent<Button>();
    if (!button) Fail(Quoted(object.name()) + " is not a button");
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) Fail(Quoted(object.name()) + " has no rect transform to tap");
    if (!object.activeInHierarchy()) return "not active";
    if (!button->isActiveAndEnabled()) return "its button is disabled";
    if (!button->interactable()) return "not interactable";
    if (!HasRaycastTarget(object)) return "none of its graphics takes presses";

    UiSystem& ui = runtime_.scene().Service<UiSystem>();
    ui.Refresh();  // first, so a button a layout placed since the last frame is aimed at anew
    centre = rect->ScreenRect().Center();
    std::string where =
        " at its centre (" + FormatFloat(centre.x) + ", " + FormatFloat(centre.y) + ")";
    // Finds the topmost graphic at the point, which tells an empty spot from a covered one and
    // gives the name of what covers it.
    GameObject* top = ui.RaycastTop(centre);
    if (!top) return "nothing takes presses" + where;
    // A press on a part of the button (its label, its icon) goes to the button.
    if (ui.ControlAt(centre) != button) return "covered by " + Quoted(top->name()) + where;
    return {};
}

// Takes reference pixels, the unit of hold, move and ScreenRect here, and converts them at the
// moment of use. The frame that follows lets the game react before the next command.
void ScriptRunner::MovePointer(bool held, Vec2 referencePoint) {
    Pointer::Set(held, Canvas::ReferenceToScreen(referencePoint));
    StepFrames(1);
}

}  // namespace engine
