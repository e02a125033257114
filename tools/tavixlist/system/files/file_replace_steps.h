// The steps of an atomic replacement that differ between Windows and POSIX;
// file_replace.cpp joins them, and the list's lock waits with them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "failure/expected.h"
#include "files/file_identity.h"
#include "files/file_replace.h"
#include "native/argument.h"

#ifdef _WIN32
#include "output/interrupt_windows.h"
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
// names nothing yet. A failure for a link to nothing.
Expected<NativePath> FileNamedBy(const NativePath &path);

// The path of a new file of a unique name in the folder of `target`, holding
// the bytes of `pieces` one after the other, flushed to the disk and closed.
// It takes the mode and, where the system allows, the owner of `target` if
// that exists; a note on standard
// error says when the owner cannot be kept, and when `target` has other hard
// links, which keep its old bytes. On a failure no file is left.
Expected<NativePath> WriteTemporaryBeside(const NativePath &target, std::span<const std::string_view> pieces);

// A step that another refused for now, holding the file open or locked: why,
// and that it is worth taking again.
struct Held {
    std::string why;
};
// A step done (no Held), held, or failed for good.
using Step = Expected<std::optional<Held>>;
inline Step StepDone() { return std::optional<Held>(); }
inline Step StepHeld(std::string why) { return std::optional<Held>(Held{std::move(why)}); }

// Renames `from` over `to` in one step, replacing it, and waits until the
// rename is on the disk.
Step RenameOver(const NativePath &from, const NativePath &to);

// Puts `from` in place as `to`, which must not exist, in one step: a file
// that another process made there meanwhile, or a link to nothing, is not
// replaced; then `taken` is set, and the step fails.
Step PlaceAsNew(const NativePath &from, const NativePath &to, bool &taken);

// A failure when `path` exists but cannot be replaced at all (a folder, a
// read-only file).
Expected<void> CanBeReplaced(const NativePath &path);

// A reading of a whole file: what it held, or that another holds it now.
struct FileReading {
    std::optional<Held> held;  // nothing read, and worth reading again
    PreviousBytes file;        // without `held`: its bytes and identity, or that there is none
};

// The whole of `path`, also while others read it; held while one holds it
// who shares no reading. No such file is a reading with `existed` false.
Expected<FileReading> ReadWholeFile(const NativePath &path);

// The note on standard error that `target` has `others` other hard links,
// which a replacement leaves with the old bytes.
void NoteOtherHardLinks(const NativePath &target, unsigned long long others);

void RemoveFile(const NativePath &path);
void SleepFor(unsigned milliseconds);
unsigned long long MillisecondsNow();

}  // namespace tavixlist::replace_steps
