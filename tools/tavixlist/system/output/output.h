// Where the tool writes: UTF-8 text to standard output and standard error.
// On a Windows console the text is shown as Unicode whatever the code page.
#pragma once

#include <string_view>

namespace tavixlist {

void WriteOut(std::string_view utf8);
void WriteErr(std::string_view utf8);

// The exit status of a command whose output has all been written: `status`,
// or kExitFailed (2) with "cannot write" on standard error when any write to
// standard output failed (a full disk, a closed pipe), since a report that
// was written only in part must not pass for a whole one.
int FinishOutput(int status);

}  // namespace tavixlist
