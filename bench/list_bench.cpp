// How long a search of the list takes, beside the floor that no reader of the
// file can go below: opening it in text mode, reading it whole with fread in
// 64 KiB blocks and closing it. Both run in the same process against the same
// file, interleaved, so that the ratio holds whatever the machine's speed.
//
// Usage: list_bench.exe [path of TavixVersions.dll]
// Without a path the library beside this program is used. It is copied into a
// fresh folder under the temp path, the lists are written beside the copy,
// and the folder is removed at the end.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TavixVersions.hpp"
#include "base/owned.h"
#include "bench_folder.h"
#include "list_text.h"
#include "timing.h"

namespace {

// The library copy's exports; false when the copy lacks one of them.
bool ResolveLibrary(HMODULE module, tavix::Exports &exports) {
    exports = tavix::resolve_exports([module](const char *name) { return GetProcAddress(module, name); });
    return exports.complete();
}

constexpr size_t kFloorBlock = 64 * 1024;
constexpr const char *kMissingName = "NotListed.exe";  // as long as every listed name

// One measured round of each kind; false when a result is not what the list
// holds, so that a fast but wrong search never shows up as a figure.
struct Round {
    int64_t miss = 0;
    int64_t floor = 0;
    int64_t last = 0;
};

bool TimeMiss(const tavix::Exports &library, int64_t &ticks) {
    const int64_t start = Ticks();
    const tavix::Entry entry = tavix::find_entry(library, "ExeName", kMissingName);
    ticks = Ticks() - start;
    return !entry;
}

// The lookup that matches the last line, with the release of the entry, as a
// caller would do it.
bool TimeLast(const tavix::Exports &library, const std::string &last_name, int64_t &ticks) {
    const int64_t start = Ticks();
    tavix::Entry entry = tavix::find_entry(library, "ExeName", last_name.c_str());
    const char *name = entry ? library.BlacklistEntry_ValueForKey(entry.get(), "ExeName") : nullptr;
    const bool right = name != nullptr && last_name == name;
    entry.reset();
    ticks = Ticks() - start;
    return right;
}

bool TimeFloor(const std::wstring &list, char *block, size_t expected, int64_t &ticks) {
    const int64_t start = Ticks();
    FILE *opened = nullptr;
    if (_wfopen_s(&opened, list.c_str(), L"rt") != 0 || opened == nullptr) return false;
    tavix::OwnedFile file(opened);
    size_t total = 0;
    for (size_t got; (got = std::fread(block, 1, kFloorBlock, file.get())) != 0;) total += got;
    file.reset();  // the close is part of the floor
    ticks = Ticks() - start;
    return total == expected;
}

bool TimeRound(const tavix::Exports &library, const std::wstring &list, const std::string &last_name, char *block,
               size_t expected, Round &round) {
    if (!TimeMiss(library, round.miss)) {
        std::fprintf(stderr, "list_bench: the search found %s\n", kMissingName);
        return false;
    }
    if (!TimeFloor(list, block, expected, round.floor)) {
        std::fprintf(stderr, "list_bench: reading the list whole did not give %zu bytes\n", expected);
        return false;
    }
    if (!TimeLast(library, last_name, round.last)) {
        std::fprintf(stderr, "list_bench: the search did not find %s on the last line\n", last_name.c_str());
        return false;
    }
    return true;
}

// Enough rounds for a stable median within the time given to one list; an
// odd number, so that the median is a sample.
size_t RoundsFor(const Round &one, double seconds) {
    const double round = static_cast<double>(one.miss + one.floor + one.last) / TickRate();
    double wanted = round > 0.0 ? seconds / round : 1e9;
    wanted = std::clamp(wanted, 21.0, 4001.0);
    return static_cast<size_t>(wanted) | 1;
}

void PrintFigure(double seconds) {
    if (seconds < 1e-3)
        std::printf("%8.1f us", seconds * 1e6);
    else
        std::printf("%8.2f ms", seconds * 1e3);
}

double MegabytesPerSecond(size_t bytes, double seconds) {
    return seconds > 0.0 ? static_cast<double>(bytes) / seconds / 1e6 : 0.0;
}

bool MeasureList(const tavix::Exports &library, const BenchFolder &folder, size_t lines, LineEnd end, char *block,
                 double seconds) {
    const std::string text = ListText(lines, end);
    if (!WriteListFile(folder.list(), text)) {
        std::fprintf(stderr, "list_bench: cannot write the list\n");
        return false;
    }
    // Text mode reads each CR LF as one LF.
    const size_t expected = end == LineEnd::kCrLf ? text.size() - lines : text.size();
    const std::string last_name = ExeNameOfLine(lines - 1);

    // Warm the file cache and the code paths before anything is timed.
    Round round;
    for (int i = 0; i < 3; ++i)
        if (!TimeRound(library, folder.list(), last_name, block, expected, round)) return false;

    const size_t rounds = RoundsFor(round, seconds);
    std::vector<int64_t> miss, floor, last;
    miss.reserve(rounds);
    floor.reserve(rounds);
    last.reserve(rounds);
    for (size_t i = 0; i < rounds; ++i) {
        if (!TimeRound(library, folder.list(), last_name, block, expected, round)) return false;
        miss.push_back(round.miss);
        floor.push_back(round.floor);
        last.push_back(round.last);
    }
    const double miss_median = MedianSeconds(miss);
    const double floor_median = MedianSeconds(floor);
    const double last_median = MedianSeconds(last);

    std::printf("%7zu  %-5s %9zu %6zu ", lines, end == LineEnd::kCrLf ? "CR LF" : "LF", text.size(), rounds);
    PrintFigure(miss_median);
    std::printf(" ");
    PrintFigure(floor_median);
    std::printf(" %6.2f %9.0f %9.0f\n", miss_median / floor_median, MegabytesPerSecond(text.size(), miss_median),
                MegabytesPerSecond(text.size(), floor_median));
    std::printf("%7s  %-5s %9s %6s ", "", "", "last", "line:");
    PrintFigure(last_median);
    std::printf(" %11s %6.2f %9.0f\n", "", last_median / floor_median, MegabytesPerSecond(text.size(), last_median));
    std::fflush(stdout);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t **argv) {
    const std::wstring original = argc > 1 ? std::wstring(argv[1]) : LibraryBesideProgram();
    if (original.empty()) {
        std::fprintf(stderr, "list_bench: cannot name the library beside the program\n");
        return 1;
    }
    const BenchFolder folder(original);
    if (!folder.ready()) return 1;

    const int64_t start = Ticks();
    // Unloaded before the folder is removed.
    const HMODULE module = LoadLibraryW(folder.library().c_str());
    const tavix::ScopeExit unload([module] {
        if (module != nullptr) FreeLibrary(module);
    });
    tavix::Exports library;
    if (module == nullptr || !ResolveLibrary(module, library)) {
        std::fprintf(stderr, "list_bench: cannot load %ls (error %lu)\n", folder.library().c_str(), GetLastError());
        return 1;
    }
    int status = 0;
    std::vector<char> block(kFloorBlock);
    std::printf("library: %ls\n", original.c_str());
    std::printf("copy:    %ls\n", folder.library().c_str());
    std::printf("lookup: BlacklistEntryForKeyWithValue(\"ExeName\", \"%s\"), no line matches\n", kMissingName);
    std::printf("last line: the lookup that matches the last line, with BlacklistEntry_Free\n");
    std::printf("floor: _wfopen_s \"rt\", fread in 64 KiB blocks to the end, fclose\n");
    std::printf("medians; ratio = lookup / floor; MB/s = file bytes / median / 10^6\n\n");
    std::printf("%7s  %-5s %9s %6s %11s %11s %6s %9s %9s\n", "lines", "ends", "bytes", "rounds", "lookup", "floor",
                "ratio", "look MB/s", "floor MB/s");
    const size_t sizes[] = {100, 10000, 100000};
    for (size_t lines : sizes) {
        for (LineEnd end : {LineEnd::kCrLf, LineEnd::kLf}) {
            if (!MeasureList(library, folder, lines, end, block.data(), 3.0)) {
                status = 1;
                break;
            }
        }
        if (status != 0) break;
    }
    std::printf("\nwhole run: %.1f s\n", static_cast<double>(Ticks() - start) / TickRate());
    return status;
}
