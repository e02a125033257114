/*
 * Counts files on each call but writes at most once per interval, judged by the system's
 * millisecond tick count.
 */
#include "scan_progress.h"

#include <windows.h>

#include <string>

#include "output/output.h"

namespace tavixlist {
namespace {

constexpr unsigned long long kFirstAfterMs = 1000;
constexpr unsigned long long kEveryMs = 1000;

}  // namespace

ScanProgress::ScanProgress() : start_(GetTickCount64()), next_(start_ + kFirstAfterMs) {
    DWORD mode = 0;
    // GetConsoleMode fails for a pipe or a file, which is the whole test; the mode itself is
    // unused.
    console_ = GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void ScanProgress::File(size_t programs) {
    ++files_;
    const unsigned long long now = GetTickCount64();
    if (now < next_) return;
    // Counted from now, not from the missed time: a slow file is followed by one report, not
    // several.
    next_ = now + kEveryMs;
    Show(programs, false);
}

void ScanProgress::Finish(size_t programs) {
    // Nothing shown means no line to complete.
    if (shown_) Show(programs, true);
}

void ScanProgress::Show(size_t programs, bool last) {
    shown_ = true;
    const std::string text = "tavixlist scan: " + std::to_string(files_) + " files looked at, " +
                             std::to_string(programs) + " programs" + (last ? ", done" : "");
    // A console line is rewritten in place; a pipe or a file gets lines.
    WriteErr(console_ ? "\r" + text + (last ? "\n" : "") : text + "\n");
}

}  // namespace tavixlist
