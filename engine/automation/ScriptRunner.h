#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

class Backend;
class GameObject;
class Runtime;

// Drives the running game from a text script, one command a line, as a player and a tester would:
//   wait S            advance S seconds in frames of the backend's frame time (ceil(S / dt) frames)
//   frames N          advance N frames
//   tap NAME          press and release at the centre of the active, interactable button NAME
//   hold X Y          press the primary pointer at (X, Y), reference pixels, origin bottom-left
//   move X Y          move the pointer there
//   release           let go of the pointer
//   text NAME         print "NAME: <label text>"
//   active NAME       print "NAME: true" or "NAME: false" (active in the hierarchy)
//   position NAME     print "NAME: <x> <y>" (world position)
//   buttons           print the name of every active, interactable button, in creation order
//   prefs             print every saved key as KEY=VALUE, sorted by key
//   expect-log TEXT   fail unless a debug-log line equal to TEXT was written since this runner
//                     was created (TEXT is the rest of the line, spaces and '#' included)
//   screenshot FILE   save a PNG of the last frame, where the backend can draw
//   quit              end the run
// '#' starts a comment that runs to the end of the line. Each pointer command steps one frame so
// the game sees it; a tap steps two (press, release). Names are looked up among every object of
// the active scene, and a name two objects share is an error. Printed lines go to `out`; a
// failing or unknown command writes "SCRIPT:LINE: <why>" to `err` and ends the run.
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

    Next Execute(std::string_view command, std::string_view arguments,
                 std::string_view rawArguments);
    void StepFrames(long long frames);
    GameObject& FindUnique(std::string_view name) const;
    void Tap(std::string_view name);
    // Sets the primary pointer and steps the frame that delivers it.
    void MovePointer(bool held, Vec2 referencePoint);

    Backend& backend_;
    Runtime& runtime_;
    std::ostream& out_;
    std::ostream& err_;
    LogCapture log_;  // before any frame runs, so the whole run's lines are seen
};

}  // namespace engine
