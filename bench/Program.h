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

// Runs the real deepcast program `runs` times (after one run not counted) with `arguments`, a
// fresh store and a script holding `script`, and gives the medians.
ProgramRun RunProgram(const std::string& arguments, const std::string& script, int runs);

}  // namespace bench
