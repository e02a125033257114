// How long the library's calls take, beside two floors that no reader of the
// list goes below:
//   floor A: _wfopen_s "rt", fread in 64 KiB blocks to the end, fclose (the
//            C runtime's text mode, as the library once read the list);
//   floor C: CreateFileW, ReadFile in 64 KiB blocks into one buffer, CloseHandle
//            (the raw bytes through the platform, as the library reads them now).
// Measured, interleaved round by round against the same file: the lookup that
// matches nothing, the lookup of the last line (with the release of its
// entry), the check of the last line's application with a given version, and
// the check with the version read from an executable; and the memory a call
// holds at most. Medians; ratios are what to compare, since they hold whatever
// the machine's speed.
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
#include "allocation_meter.h"
#include "base/owned.h"
#include "base/owned_handle.h"
#include "bench_folder.h"
#include "list_text.h"
#include "timing.h"

namespace {

constexpr size_t kFloorBlock = 64 * 1024;
constexpr const char *kMissingName = "NotListed.exe";  // as long as every listed name
// Above the last line's MaxVersion (every size's last line gives both bounds):
// only a check that found that line answers incompatible.
constexpr uint64_t kAboveRange = 0x0001000600000000ULL;
constexpr wchar_t kSampleName[] = L"BenchSample.exe";  // FILE_VERSION 1.6.0.0, beside this program

enum Measure { kFloorA, kFloorC, kMiss, kLast, kCheckGiven, kCheckRead, kMeasures };
const char *const kMeasureNames[kMeasures] = {
    "floor A (rt, fread)", "floor C (CreateFileW, ReadFile)", "lookup, no match", "lookup of the last line",
    "check, given version", "check, version read"};

struct Setting {
    const tavix::Exports *library;
    std::wstring list;
    std::wstring last_path;     // a path whose file name is the last line's (no such file)
    std::wstring last_program;  // the sample program under the last line's name, beside the library
    std::string last_name;
    size_t text_bytes;  // as text mode reads the list
    size_t raw_bytes;
    char *block;
};

bool FloorA(const Setting &s) {
    FILE *opened = nullptr;
    if (_wfopen_s(&opened, s.list.c_str(), L"rt") != 0 || opened == nullptr) return false;
    tavix::OwnedFile file(opened);
    size_t total = 0;
    for (size_t got; (got = std::fread(s.block, 1, kFloorBlock, file.get())) != 0;) total += got;
    return total == s.text_bytes;
}

bool FloorC(const Setting &s) {
    const tavix::OwnedHandle file(CreateFileW(s.list.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    size_t total = 0;
    for (DWORD got = 0; ReadFile(file.get(), s.block, kFloorBlock, &got, nullptr) && got != 0;) total += got;
    return total == s.raw_bytes;
}

bool Miss(const Setting &s) { return !tavix::find_entry(*s.library, "ExeName", kMissingName); }

bool Last(const Setting &s) {
    tavix::Entry entry = tavix::find_entry(*s.library, "ExeName", s.last_name.c_str());
    const char *name = entry ? s.library->BlacklistEntry_ValueForKey(entry.get(), "ExeName") : nullptr;
    return name != nullptr && s.last_name == name;
}

bool CheckGiven(const Setting &s) {
    return !s.library->CheckCompatibilityOfApplication(s.last_path.c_str(), kAboveRange);
}

bool CheckRead(const Setting &s) {
    return !s.library->CheckCompatibilityOfApplication(s.last_program.c_str(), *s.library->FILE_VERSION_NUMBER);
}

bool (*const kRuns[kMeasures])(const Setting &) = {FloorA, FloorC, Miss, Last, CheckGiven, CheckRead};

// One timed run; false when its result is not what the list holds, so that a
// fast but wrong answer never shows up as a figure.
bool TimeOnce(Measure m, const Setting &s, int64_t &ticks) {
    const int64_t start = Ticks();
    const bool right = kRuns[m](s);
    ticks = Ticks() - start;
    if (!right) std::fprintf(stderr, "list_bench: %s gave the wrong result\n", kMeasureNames[m]);
    return right;
}

struct Row {
    size_t lines;
    LineEnd end;
    size_t bytes;
    size_t rounds;
    double median[kMeasures];
    AllocationMeter memory[kMeasures];
};

bool MeasureList(const BenchFolder &folder, const tavix::Exports &library, const std::wstring &sample, size_t lines,
                 LineEnd end, char *block, double seconds, Row &row) {
    const std::string text = ListText(lines, end);
    if (!WriteListFile(folder.list(), text)) {
        std::fprintf(stderr, "list_bench: cannot write the list\n");
        return false;
    }
    Setting s{&library, folder.list(), L"C:\\Apps\\", L"", ExeNameOfLine(lines - 1),
              end == LineEnd::kCrLf ? text.size() - lines : text.size(), text.size(), block};
    const std::wstring last_wide(s.last_name.begin(), s.last_name.end());
    s.last_path += last_wide;
    const std::wstring folder_path = folder.list().substr(0, folder.list().find_last_of(L'\\') + 1);
    s.last_program = folder_path + last_wide;
    if (!CopyFileW(sample.c_str(), s.last_program.c_str(), FALSE)) {
        std::fprintf(stderr, "list_bench: cannot copy %ls (error %lu)\n", sample.c_str(), GetLastError());
        return false;
    }
    const tavix::ScopeExit remove_program([&] { DeleteFileW(s.last_program.c_str()); });

    // Warm the file cache and the code paths, and take the memory of each call.
    int64_t ticks = 0, round = 0;
    for (int warm = 0; warm < 3; ++warm) {
        round = 0;
        for (int m = 0; m < kMeasures; ++m) {
            ResetMeter();
            if (!TimeOnce(static_cast<Measure>(m), s, ticks)) return false;
            row.memory[m] = ReadMeter();
            round += ticks;
        }
    }
    const double per_round = static_cast<double>(round) / TickRate();
    row.rounds = static_cast<size_t>(std::clamp(per_round > 0.0 ? seconds / per_round : 1e9, 21.0, 2001.0)) | 1;
    std::vector<int64_t> samples[kMeasures];
    for (size_t i = 0; i < row.rounds; ++i) {
        for (int m = 0; m < kMeasures; ++m) {
            if (!TimeOnce(static_cast<Measure>(m), s, ticks)) return false;
            samples[m].push_back(ticks);
        }
    }
    row.lines = lines;
    row.end = end;
    row.bytes = text.size();
    for (int m = 0; m < kMeasures; ++m) row.median[m] = MedianSeconds(samples[m]);
    return true;
}

void PrintFigure(double seconds) {
    if (seconds < 1e-3)
        std::printf("%8.1f us", seconds * 1e6);
    else
        std::printf("%8.2f ms", seconds * 1e3);
}

void PrintRow(const Row &row) {
    std::printf("\n%zu lines, %s, %zu bytes, %zu rounds\n", row.lines, row.end == LineEnd::kCrLf ? "CR LF" : "LF",
                row.bytes, row.rounds);
    for (int m = 0; m < kMeasures; ++m) {
        std::printf("  %-32s ", kMeasureNames[m]);
        PrintFigure(row.median[m]);
        std::printf("  %5.2f x A  %5.2f x C", row.median[m] / row.median[kFloorA], row.median[m] / row.median[kFloorC]);
        if (m >= kMiss) {
            std::printf("  %6zu bytes in %zu blocks at most", row.memory[m].peak_bytes, row.memory[m].allocations);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

// The table of ratios, as the README shows it.
void PrintSummary(const std::vector<Row> &rows) {
    std::printf("\nratios of medians (x floor C / x floor A)\n");
    std::printf("| lines | ends | floor C / A | no match | last line | check, given | check, read |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|\n");
    for (const Row &row : rows) {
        std::printf("| %zu | %s | %.2f |", row.lines, row.end == LineEnd::kCrLf ? "CR LF" : "LF",
                    row.median[kFloorC] / row.median[kFloorA]);
        for (int m = kMiss; m < kMeasures; ++m) {
            std::printf(" %.2f / %.2f |", row.median[m] / row.median[kFloorC], row.median[m] / row.median[kFloorA]);
        }
        std::printf("\n");
    }
}

std::wstring BesideProgram(const wchar_t *name) {
    const std::wstring library = LibraryBesideProgram();
    return library.substr(0, library.find_last_of(L'\\') + 1) + name;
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
    const tavix::Exports library =
        tavix::resolve_exports([module](const char *name) { return GetProcAddress(module, name); });
    if (module == nullptr || !library.complete()) {
        std::fprintf(stderr, "list_bench: cannot load %ls (error %lu)\n", folder.library().c_str(), GetLastError());
        return 1;
    }
    if (!MeterAllocations(module)) {
        std::fprintf(stderr, "list_bench: the library's allocations cannot be metered\n");
        return 1;
    }
    std::printf("library: %ls\n", original.c_str());
    std::printf("copy:    %ls\n", folder.library().c_str());
    std::printf("lookups: BlacklistEntryForKeyWithValue(\"ExeName\", ...), \"%s\" and the last line's name\n",
                kMissingName);
    std::printf("checks:  CheckCompatibilityOfApplication of the last line's application, with 1.6.0.0 given and\n"
                "         with FILE_VERSION_NUMBER on a program of that name with version 1.6.0.0\n");
    std::printf("medians, interleaved round by round; x A, x C = median / the floor's median\n");

    std::vector<char> block(kFloorBlock);
    std::vector<Row> rows;
    const std::wstring sample = BesideProgram(kSampleName);
    for (const size_t lines : {size_t{100}, size_t{1000}, size_t{10000}, size_t{100000}}) {
        for (const LineEnd end : {LineEnd::kCrLf, LineEnd::kLf}) {
            Row row{};
            if (!MeasureList(folder, library, sample, lines, end, block.data(), 4.0, row)) return 1;
            PrintRow(row);
            rows.push_back(row);
        }
    }
    PrintSummary(rows);
    std::printf("\nwhole run: %.1f s\n", static_cast<double>(Ticks() - start) / TickRate());
    return 0;
}
