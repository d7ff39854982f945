#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

class Backend;
class GameObject;
class Runtime;

// Drives the running game from a text script, one command a line, as a player and a tester would:
//   wait S            advance S seconds in frames of the backend's frame time (ceil(S / dt) frames)
//   frames N          advance N frames
//   wait-until C [S]  advance frames until condition C holds, checked before each frame, at most
//                     S seconds (60 by default); fails with "C did not hold within S s". C is
//                       active NAME         NAME is active in the hierarchy
//                       inactive NAME       NAME is inactive or not in the scene
//                       text NAME "TEXT"    NAME's label reads TEXT
//                       log "TEXT"          a debug-log line equal to TEXT was written since
//                                           this runner was created
//                     (TEXT in double quotes, '#' and blanks included)
//   tap NAME          press and release at the centre of the active, interactable button NAME
//   tap-if NAME       tap NAME if it can be tapped now; otherwise print "NAME: skipped (<why>)"
//   repeat N          run the lines up to the matching "end" N times
//   repeat-until C [MAX]  run the lines up to the matching "end" until C holds, checked before
//                     each pass; fails with "C did not hold within MAX passes" (100 by default)
//   hold X Y          press the primary pointer at (X, Y), reference pixels, origin bottom-left
//   move X Y          move the pointer there
//   release           let go of the pointer
//   text NAME         print "NAME: <label text>"
//   active NAME       print "NAME: true" or "NAME: false" (active in the hierarchy)
//   position NAME     print "NAME: <x> <y>" (world position)
//   count TAG         print "TAG: <n>", the number of active objects tagged TAG
//   buttons           print the name of every active, interactable button, in creation order
//   prefs             print every saved key as KEY=VALUE, sorted by key
//   expect-log TEXT   fail unless a debug-log line equal to TEXT was written since this runner
//                     was created (TEXT is the rest of the line, spaces and '#' included)
//   screenshot FILE   save a PNG of the last frame, where the backend can draw
//   check-text        measure every label the frame shows, where the backend can draw, and print
//                     a line for each visible one that breaks a readability rule (TextCheck.h),
//                     then "check-text: N problems"
//   quit              end the run
// '#' starts a comment that runs to the end of the line. Blocks nest, 64 deep; a stray "end" or a
// block without one fails before any line runs. Each pointer command steps one frame so the game
// sees it; a tap steps two (press, release). Names are looked up among every object of the active
// scene, and a name two objects share is an error. Printed lines go to `out`; a failing or unknown
// command writes "SCRIPT:LINE: <why>" to `err` and ends the run.
class ScriptRunner {
  public:
    ScriptRunner(Backend& backend, Runtime& runtime, std::ostream& out, std::ostream& err);

    // Runs `script`, called `scriptName` in messages. Returns the exit code: 0 when the script
    // ends or quits, 1 when a command fails.
    int Run(std::string_view script, std::string_view scriptName);
    // Reads the script at `path` and runs it; a file that cannot be read fails with exit code 1.
    int RunFile(const std::filesystem::path& path);

  private:
    enum class Next { Continue, Quit };

    // A command line of the script.
    struct Line {
        int number = 0;
        std::string_view command;
        std::string_view arguments;     // without the comment, trimmed
        std::string_view rawArguments;  // everything after the blank that ends the command
        std::size_t end = 0;            // for the line opening a block: the index of its "end"
    };
    struct Condition;

    // Splits the script into command lines and pairs each block with its "end".
    static std::vector<Line> ReadLines(std::string_view script);
    // Runs lines[begin, end), blocks included.
    Next RunLines(const std::vector<Line>& lines, std::size_t begin, std::size_t end);
    Next RunBlock(const std::vector<Line>& lines, std::size_t opening);
    Next Execute(const Line& line);
    void StepFrames(long long frames);
    void WaitUntil(const Line& line);
    bool Holds(Condition& condition);
    // The object called `name`, or null when there is none; fails when two share the name.
    GameObject* FindNamed(std::string_view name) const;
    GameObject& FindUnique(std::string_view name) const;
    // Taps NAME. When it cannot be tapped now, fails, or with `onlyIfTappable` prints why it was
    // skipped and goes on.
    void Tap(std::string_view name, bool onlyIfTappable);
    // Why `object` cannot take a tap now, or empty and `centre` the point to press; fails when it
    // can never take one.
    std::string WhyNotTappable(GameObject& object, Vec2& centre);
    // Sets the primary pointer and steps the frame that delivers it.
    void MovePointer(bool held, Vec2 referencePoint);

    Backend& backend_;
    Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    LogCapture log_;  // before any frame runs, so the whole run's lines are seen
};

}  // namespace engine
