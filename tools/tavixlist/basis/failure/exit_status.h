// The exit statuses that mean the same for every command. What 0 and 1 mean
// is each command's own, and each names them where it gives them.
#pragma once

namespace tavixlist {

constexpr int kExitDone = 0;
// Bad arguments, a file that cannot be read, a fault: a file that the command
// changes is then as it was.
constexpr int kExitFailed = 2;
// A file was changed, but what should have followed did not: its report could
// not be written whole, or install could not put the backup in place. Never
// given for a file that is as it was, as kExitFailed is.
constexpr int kExitChangedIncompletely = 3;

}  // namespace tavixlist
