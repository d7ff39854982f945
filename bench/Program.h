#pragma once

#include <string>

namespace bench {

// Whether a display server is there for a real window.
bool HasDisplay();

struct ProgramRun {
    bool ok = false;
    std::string why;           // when not ok: the command and how it ended
    double medianMs = 0;       // wall time from start to exit
    double medianPeakMib = 0;  // the program's own peak resident memory
};

// Runs the real deepcast program `runs` times (after one run not counted, which makes its store)
// with `arguments` and a script holding `script`, as a player starts it again and again, and
// gives the medians.
ProgramRun RunProgram(const std::string& arguments, const std::string& script, int runs);

}  // namespace bench
