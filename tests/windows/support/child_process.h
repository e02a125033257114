// Another Windows program run to its end from a test.
#pragma once

#include <string>

namespace tavix::test {

// The exit status reported when the program could not be started or did not
// end within its time.
constexpr unsigned long kProgramFailed = 0xFFFFFFFF;

// Runs `command_line` (the program's path quoted, then its arguments) with
// this process's environment and waits up to two minutes for it; its exit
// status, or kProgramFailed (the current test then fails).
unsigned long RunProgram(std::wstring command_line);

}  // namespace tavix::test
