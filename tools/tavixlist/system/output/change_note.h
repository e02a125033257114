// Whether the command has changed a file, for the exit status it ends with.
#pragma once

namespace tavixlist {

// Tells that the command has changed a file: from then on, a failure (a report
// that cannot be written, a fault) gives kExitChangedIncompletely in place of
// kExitFailed, so that a change that was made is never reported as not made.
void NoteChangeMade();

// `status`, or kExitChangedIncompletely for kExitFailed once a change was made.
int StatusAfterChange(int status);

}  // namespace tavixlist
