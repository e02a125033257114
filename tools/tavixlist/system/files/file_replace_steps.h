// The steps of an atomic replacement that differ between Windows and POSIX;
// file_replace.cpp joins them, and install reads the live list with them.
#pragma once

#include <string>
#include <string_view>

#include "native/argument.h"

#ifdef _WIN32
#include "output/interrupt.h"
#else
#include <signal.h>
#endif

namespace tavixlist::replace_steps {

// While one lives, Ctrl+C (natively SIGINT, SIGTERM and SIGHUP) is only
// noted instead of ending the tool, so that the temporary file can go first.
class DeferredInterrupts {
public:
    DeferredInterrupts();
    ~DeferredInterrupts();
    DeferredInterrupts(const DeferredInterrupts &) = delete;
    DeferredInterrupts &operator=(const DeferredInterrupts &) = delete;

    // Whether an interruption came while one lived.
    static bool Interrupted();

private:
#ifdef _WIN32
    InterruptGuard guard_;
#else
    struct sigaction saved_[3];
#endif
};

// The file that `path` names: through symbolic links, the file itself, so
// that replacing it leaves the links in place; `path` when it is no link or
// names nothing yet. False when it is a link to nothing; `error` then says so.
bool FileNamedBy(const NativePath &path, NativePath &file, std::string &error);

// A new file of a unique name in the folder of `target`, holding `bytes`,
// flushed to the disk and closed. It takes the mode and, where the system
// allows, the owner of `target` if that exists; a note on standard error says
// when the owner cannot be kept, and when `target` has other hard links,
// which keep its old bytes. False when any of that fails: then no file is
// left and `error` says why.
bool WriteTemporaryBeside(const NativePath &target, std::string_view bytes, NativePath &temporary,
                          std::string &error);

enum class StepResult {
    kDone,
    kRefused,  // the file is held open or locked by another: worth trying again
    kFailed,
};

// Renames `from` over `to` in one step, replacing it, and waits until the
// rename is on the disk. Otherwise than kDone, `error` says why.
StepResult RenameOver(const NativePath &from, const NativePath &to, std::string &error);

// False when `path` exists but cannot be replaced at all (read-only); `error`
// then says so.
bool CanBeReplaced(const NativePath &path, std::string &error);

// The whole of `path`, also while others read it; kRefused while one holds it
// who shares no reading. `exists` is false, and the result kDone, when there is
// no such file. Otherwise than kDone, `error` says why.
StepResult ReadWholeFile(const NativePath &path, std::string &bytes, bool &exists, std::string &error);

// The note on standard error that `target` has `others` other hard links,
// which a replacement leaves with the old bytes.
void NoteOtherHardLinks(const NativePath &target, unsigned long long others);

void RemoveFile(const NativePath &path);
void SleepFor(unsigned milliseconds);
unsigned long long MillisecondsNow();

// The path in UTF-8, for messages.
std::string PathText(const NativePath &path);

}  // namespace tavixlist::replace_steps
