// How long the library's calls take, beside three floors that no reader of
// the list, and no reader of a program's version, goes below:
//   floor A: _wfopen_s "rt", fread in 64 KiB blocks to the end, fclose (the
//            C runtime's text mode, as the library once read the list);
//   floor C: CreateFileW, ReadFile in 64 KiB blocks into one buffer, CloseHandle
//            (the raw bytes through the platform, as the library reads them now);
//   floor V: GetFileVersionInfoSizeW, GetFileVersionInfoW, VerQueryValueW on
//            the program the checks name (its version, as the library once
//            read it before every search).
// Measured, interleaved round by round against the same file: the lookup that
// matches nothing, the lookup of the last line (with the release of its
// entry), the check of the last line's application with a given version, and
// the main call, the check with FILE_VERSION_NUMBER, for a program that is not
// listed, one listed without bounds and one listed with bounds; the last both
// while this host holds version.dll and while nothing in the process has it
// loaded (checked before and after each such call). And the memory a call
// holds at most. Medians; ratios are what to compare, since they hold whatever
// the machine's speed.
//
// Usage: list_bench.exe [path of TavixVersions.dll]
// Without a path the library beside this program is used. It is copied into a
// fresh folder under the temp path, the lists and the programs are written
// beside the copy, and the folder is removed at the end.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "TavixVersions.hpp"
#include "allocation_meter.h"
#include "base/owned.h"
#include "base/windows/owned_handle.h"
#include "bench_folder.h"
#include "host_version_dll.h"
#include "list_text.h"
#include "timing.h"

namespace {

constexpr size_t kFloorBlock = 64 * 1024;
constexpr const char *kMissingName = "NotListed.exe";  // as long as every listed name
// Above the last line's MaxVersion (every size's last line gives both bounds):
// only a check that found that line answers incompatible.
constexpr uint64_t kAboveRange = 0x0001000600000000ULL;
constexpr wchar_t kSampleName[] = L"BenchSample.exe";  // FILE_VERSION 1.6.0.0, beside this program
constexpr uint64_t kSampleVersion = 0x0001000600000000ULL;

enum Measure {
    kFloorA,
    kFloorC,
    kFloorV,
    kMiss,
    kLast,
    kCheckGiven,
    kReadNotListed,
    kReadNoBounds,
    kReadBoundsHeld,
    kReadBoundsAlone,
    kMeasures
};
const char *const kMeasureNames[kMeasures] = {"floor A (rt, fread)",
                                              "floor C (CreateFileW, ReadFile)",
                                              "floor V (the 3 version functions)",
                                              "lookup, no match",
                                              "lookup of the last line",
                                              "check, given version",
                                              "main call, not listed",
                                              "main call, listed without bounds",
                                              "main call, bounds, version.dll held",
                                              "main call, bounds, no version.dll"};

struct Setting {
    const tavix::Exports *library;
    HostVersionDll *host;
    bool dll_stays;  // version.dll is loaded whatever the host does (the library imports it)
    std::wstring list;
    std::wstring last_path;           // a path whose file name is the last line's (no such file)
    std::wstring last_program;        // the sample program under the last line's name, beside the library
    std::wstring no_bounds_program;   // ... under the name of the line without bounds
    std::wstring not_listed_program;  // ... under a name that no line has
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

bool FloorV(const Setting &s) {
    uint64_t version = 0;
    return s.host->ReadVersion(s.last_program.c_str(), &version) && version == kSampleVersion;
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

bool MainCall(const Setting &s, const std::wstring &program) {
    return s.library->CheckCompatibilityOfApplication(program.c_str(), *s.library->FILE_VERSION_NUMBER);
}

bool ReadNotListed(const Setting &s) { return MainCall(s, s.not_listed_program); }
bool ReadNoBounds(const Setting &s) { return MainCall(s, s.no_bounds_program); }
// 1.6.0.0 lies above the last line's MaxVersion.
bool ReadBounds(const Setting &s) { return !MainCall(s, s.last_program); }

bool (*const kRuns[kMeasures])(const Setting &) = {FloorA,     FloorC,        FloorV,       Miss,       Last,
                                                   CheckGiven, ReadNotListed, ReadNoBounds, ReadBounds, ReadBounds};

// Puts the host into the state that measure `m` needs: holding version.dll,
// or (for kReadBoundsAlone) without it, then with no module of that name left
// in the process unless the library itself keeps one. False with a message
// when that cannot be had.
bool PrepareHost(Measure m, const Setting &s) {
    if (m != kReadBoundsAlone) {
        if (s.host->Hold()) return true;
        std::fprintf(stderr, "list_bench: the host cannot load version.dll (error %lu)\n", GetLastError());
        return false;
    }
    s.host->Release();
    if (s.dll_stays || !VersionDllLoaded()) return true;
    std::fprintf(stderr, "list_bench: version.dll stays loaded after the host released it\n");
    return false;
}

// One timed run; false when its result is not what the list holds, so that a
// fast but wrong answer never shows up as a figure, or when a call made
// without the host's version.dll left one loaded behind it.
bool TimeOnce(Measure m, const Setting &s, int64_t &ticks) {
    if (!PrepareHost(m, s)) return false;
    const int64_t start = Ticks();
    const bool right = kRuns[m](s);
    ticks = Ticks() - start;
    if (!right) std::fprintf(stderr, "list_bench: %s gave the wrong result\n", kMeasureNames[m]);
    if (m == kReadBoundsAlone && !s.dll_stays && VersionDllLoaded()) {
        std::fprintf(stderr, "list_bench: %s left version.dll loaded\n", kMeasureNames[m]);
        return false;
    }
    return right;
}

// A copy of the sample program under another name, removed again.
class ProgramCopy {
public:
    ProgramCopy(const std::wstring &sample, const std::wstring &path) : path_(path) {
        copied_ = CopyFileW(sample.c_str(), path.c_str(), FALSE) != 0;
        if (!copied_) std::fprintf(stderr, "list_bench: cannot copy %ls (error %lu)\n", sample.c_str(), GetLastError());
    }
    ~ProgramCopy() {
        if (copied_) DeleteFileW(path_.c_str());
    }
    ProgramCopy(const ProgramCopy &) = delete;
    ProgramCopy &operator=(const ProgramCopy &) = delete;
    bool copied() const { return copied_; }

private:
    std::wstring path_;
    bool copied_ = false;
};

struct Row {
    size_t lines;
    LineEnd end;
    size_t bytes;
    size_t rounds;
    double median[kMeasures];
    AllocationMeter memory[kMeasures];
};

std::wstring Wide(const std::string &name) { return std::wstring(name.begin(), name.end()); }

bool MeasureList(const BenchFolder &folder, const tavix::Exports &library, HostVersionDll &host, bool dll_stays,
                 const std::wstring &sample, size_t lines, LineEnd end, char *block, double seconds, Row &row) {
    // The line before the last names its program alone, so that each kind of
    // line the main call meets is found near the end of the list.
    const size_t no_bounds_line = lines - 2;
    const std::string text = ListText(lines, end, no_bounds_line);
    if (!WriteListFile(folder.list(), text)) {
        std::fprintf(stderr, "list_bench: cannot write the list\n");
        return false;
    }
    const std::wstring folder_path = folder.list().substr(0, folder.list().find_last_of(L'\\') + 1);
    Setting s{&library,
              &host,
              dll_stays,
              folder.list(),
              L"C:\\Apps\\" + Wide(ExeNameOfLine(lines - 1)),
              folder_path + Wide(ExeNameOfLine(lines - 1)),
              folder_path + Wide(ExeNameOfLine(no_bounds_line)),
              folder_path + Wide(kMissingName),
              ExeNameOfLine(lines - 1),
              end == LineEnd::kCrLf ? text.size() - lines : text.size(),
              text.size(),
              block};
    const ProgramCopy last(sample, s.last_program);
    const ProgramCopy no_bounds(sample, s.no_bounds_program);
    const ProgramCopy not_listed(sample, s.not_listed_program);
    if (!last.copied() || !no_bounds.copied() || !not_listed.copied()) return false;

    // Warm the file cache and the code paths, and take the memory of each call.
    int64_t ticks = 0, round = 0;
    for (int warm = 0; warm < 3; ++warm) {
        round = 0;
        for (int k = 0; k < kMeasures; ++k) {
            const auto m = static_cast<Measure>(k);
            ResetMeter();
            if (!TimeOnce(m, s, ticks)) return false;
            row.memory[m] = ReadMeter();
            round += ticks;
        }
    }
    const double per_round = static_cast<double>(round) / TickRate();
    row.rounds = static_cast<size_t>(std::clamp(per_round > 0.0 ? seconds / per_round : 1e9, 21.0, 2001.0)) | 1;
    std::vector<int64_t> samples[kMeasures];
    // Each round in an order of its own (the same from run to run), so that
    // no call always runs after the same one, on the caches and the state of
    // the process that one left: a call after floor V ran slower.
    Measure order[kMeasures];
    for (int k = 0; k < kMeasures; ++k) order[k] = static_cast<Measure>(k);
    std::mt19937 shuffle(13);
    for (size_t i = 0; i < row.rounds; ++i) {
        std::shuffle(std::begin(order), std::end(order), shuffle);
        for (const Measure m : order) {
            if (!TimeOnce(m, s, ticks)) return false;
            samples[m].push_back(ticks);
        }
    }
    row.lines = lines;
    row.end = end;
    row.bytes = text.size();
    for (int m = 0; m < kMeasures; ++m) row.median[m] = MedianSeconds(samples[m]);
    return true;
}

const char *EndName(LineEnd end) { return end == LineEnd::kCrLf ? "CR LF" : "LF"; }

bool ReadsVersion(int m) { return m >= kReadNotListed; }

// The main call's floor when it reads a version: the search's and the reading's together.
double FloorVC(const Row &row) { return row.median[kFloorV] + row.median[kFloorC]; }

void PrintFigure(double seconds) {
    if (seconds < 1e-3)
        std::printf("%8.1f us", seconds * 1e6);
    else
        std::printf("%8.2f ms", seconds * 1e3);
}

void PrintRow(const Row &row) {
    std::printf("\n%zu lines, %s, %zu bytes, %zu rounds\n", row.lines, EndName(row.end), row.bytes, row.rounds);
    for (int m = 0; m < kMeasures; ++m) {
        std::printf("  %-36s ", kMeasureNames[m]);
        PrintFigure(row.median[m]);
        std::printf("  %5.2f x A  %5.2f x C", row.median[m] / row.median[kFloorA], row.median[m] / row.median[kFloorC]);
        if (ReadsVersion(m)) std::printf("  %5.2f x (V + C)", row.median[m] / FloorVC(row));
        if (m >= kMiss) {
            std::printf("  %6zu bytes in %zu blocks at most", row.memory[m].peak_bytes, row.memory[m].allocations);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

// The two tables of ratios, as the README shows them.
void PrintTables(const std::vector<Row> &rows) {
    std::printf("\nlookups and the check with a given version: ratios of medians (x floor C / x floor A)\n");
    std::printf("| lines | ends | floor C / A | lookup, no match | lookup of the last line | check, given version |\n");
    std::printf("|---:|---|---:|---:|---:|---:|\n");
    for (const Row &row : rows) {
        std::printf("| %zu | %s | %.2f |", row.lines, EndName(row.end), row.median[kFloorC] / row.median[kFloorA]);
        for (int m = kMiss; m <= kCheckGiven; ++m) {
            std::printf(" %.2f / %.2f |", row.median[m] / row.median[kFloorC], row.median[m] / row.median[kFloorA]);
        }
        std::printf("\n");
    }
    std::printf("\nthe main call, version read: ratios of medians (x floor C / x (floor V + floor C))\n");
    std::printf(
        "| lines | ends | floor V / C | not listed | listed without bounds | bounds, version.dll held |"
        " bounds, no version.dll |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|\n");
    for (const Row &row : rows) {
        std::printf("| %zu | %s | %.2f |", row.lines, EndName(row.end), row.median[kFloorV] / row.median[kFloorC]);
        for (int m = kReadNotListed; m < kMeasures; ++m) {
            std::printf(" %.2f / %.2f |", row.median[m] / row.median[kFloorC], row.median[m] / FloorVC(row));
        }
        std::printf("\n");
    }
}

// The goals of the main call beside the figures: a report, not a gate.
void PrintGoals(const std::vector<Row> &rows) {
    struct Goal {
        size_t lines;
        double most;
    };
    const auto verdict = [](double figure, double most) { return figure <= most ? "within" : "ABOVE"; };
    std::printf("\ngoals of the main call (figures, not a gate)\n");
    for (const Goal goal : {Goal{100, 1.1}, Goal{10000, 1.2}, Goal{100000, 1.3}}) {
        for (const Row &row : rows) {
            if (row.lines != goal.lines) continue;
            const double not_listed = row.median[kReadNotListed] / row.median[kFloorC];
            const double no_bounds = row.median[kReadNoBounds] / row.median[kFloorC];
            std::printf("  %6zu lines, %-5s: not listed %5.2f x C (%s), without bounds %5.2f x C (%s); at most %.1f\n",
                        row.lines, EndName(row.end), not_listed, verdict(not_listed, goal.most), no_bounds,
                        verdict(no_bounds, goal.most), goal.most);
        }
    }
    for (const Row &row : rows) {
        if (row.lines != 100) continue;
        const double bounds = row.median[kReadBoundsHeld] / FloorVC(row);
        std::printf("  %6zu lines, %-5s: bounds, version.dll held %5.2f x (V + C) (%s); at most 0.6\n", row.lines,
                    EndName(row.end), bounds, verdict(bounds, 0.6));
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
    // Whether version.dll is in the process before the library comes, and
    // whether it comes with the library.
    const bool dll_before = VersionDllLoaded();
    // Unloaded before the folder is removed.
    const tavix::OwnedModule owned_module(LoadLibraryW(folder.library().c_str()));
    const HMODULE module = owned_module.get();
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
    const bool dll_stays = dll_before || VersionDllLoaded();
    // Released before the library, whatever happens.
    HostVersionDll host;
    std::printf("library: %ls\n", original.c_str());
    std::printf("copy:    %ls\n", folder.library().c_str());
    std::printf("lookups: BlacklistEntryForKeyWithValue(\"ExeName\", ...), \"%s\" and the last line's name\n",
                kMissingName);
    std::printf(
        "checks:  CheckCompatibilityOfApplication of the last line's application with 1.6.0.0 given; the\n"
        "         main call, with FILE_VERSION_NUMBER, on a program with version 1.6.0.0 named \"%s\",\n"
        "         as the line without bounds (the last but one) and as the last line (both bounds)\n",
        kMissingName);
    if (dll_before)
        std::printf("version.dll: loaded before the library was: \"no version.dll\" runs with it loaded\n");
    else if (dll_stays)
        std::printf(
            "version.dll: loaded with the library, which imports it: \"no version.dll\" runs with it\n"
            "             loaded\n");
    else
        std::printf(
            "version.dll: not loaded with the library; the host holds it (LoadLibraryW) for every call\n"
            "             but \"no version.dll\", before and after which GetModuleHandleW must find\n"
            "             none (the bench stops otherwise)\n");
    std::printf(
        "medians, interleaved round by round, each round in an order of its own;\n"
        "x A, x C, x (V + C) = median / the floor's median\n");

    std::vector<char> block(kFloorBlock);
    std::vector<Row> rows;
    const std::wstring sample = BesideProgram(kSampleName);
    for (const size_t lines : {size_t{100}, size_t{1000}, size_t{10000}, size_t{100000}}) {
        for (const LineEnd end : {LineEnd::kCrLf, LineEnd::kLf}) {
            Row row{};
            if (!MeasureList(folder, library, host, dll_stays, sample, lines, end, block.data(), 5.0, row)) return 1;
            PrintRow(row);
            rows.push_back(row);
        }
    }
    PrintTables(rows);
    PrintGoals(rows);
    std::printf("\nwhole run: %.1f s\n", static_cast<double>(Ticks() - start) / TickRate());
    return 0;
}
