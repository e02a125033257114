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
// while this host holds version.dll and while the host holds none, in a
// process where nothing held version.dll before the library's first call
// (checked before that call; the library keeps the module it loads). And the
// memory a call holds at most. Medians; ratios are what to compare, since they hold whatever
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
#include "list/list_search.h"
#include "list/windows/list_file.h"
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
    kCoreMiss,
    kCoreMiss16,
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
                                              "main call, bounds, host holds none",
                                              "lookup, no match, the core linked in",
                                              "lookup, no match, linked in, 16 bytes"};

struct Setting {
    const tavix::Exports *library;
    HMODULE module;  // the library's copy, beside which the list lies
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

// The library's own search of the list beside its copy, linked into this
// program: what the lookup costs without the library's boundary and module.
bool CoreMiss(const Setting &s) {
    return tavix::SearchListBeside(s.module, "ExeName", kMissingName, tavix::LineNumbers::kNotCounted).result ==
           tavix::SearchResult::kNotFound;
}

// The same search of the same file, sixteen bytes at a time whatever the
// processor has: the scan that a processor without AVX2 runs.
bool CoreMiss16(const Setting &s) {
    tavix::OwnedHandle file;
    if (tavix::OpenListFile(s.list.c_str(), &file) != 0) return false;
    tavix::SearchOptions options;
    options.width = tavix::ScanWidth::k16Bytes;
    options.ends = tavix::LineEnds::kTextMode;
    return tavix::SearchList(file.get(), tavix::ReadListFile, "ExeName", kMissingName, options).result ==
           tavix::SearchResult::kNotFound;
}

bool (*const kRuns[kMeasures])(const Setting &) = {FloorA,     FloorC,     FloorV,        Miss,
                                                   Last,       CheckGiven, ReadNotListed, ReadNoBounds,
                                                   ReadBounds, ReadBounds, CoreMiss,      CoreMiss16};

// Whether the library has made a call that reads a version yet, and whether
// version.dll stayed loaded after the first such call made while the host
// held none (the library keeps it once it has loaded it).
bool first_read_done = false;
bool kept_after_first_read = false;

// Puts the host into the state that measure `m` needs: holding version.dll,
// or (for kReadBoundsAlone) holding none; before the library's first call
// that reads a version, no module of that name may be in the process unless
// the library itself imports it. False with a message when that cannot be had.
bool PrepareHost(Measure m, const Setting &s) {
    if (m != kReadBoundsAlone) {
        if (s.host->Hold()) return true;
        std::fprintf(stderr, "list_bench: the host cannot load version.dll (error %lu)\n", GetLastError());
        return false;
    }
    s.host->Release();
    if (first_read_done || s.dll_stays || !VersionDllLoaded()) return true;
    std::fprintf(stderr, "list_bench: version.dll is loaded before the library's first call\n");
    return false;
}

// One timed run; false when its result is not what the list holds, so that a
// fast but wrong answer never shows up as a figure.
bool TimeOnce(Measure m, const Setting &s, int64_t &ticks) {
    if (!PrepareHost(m, s)) return false;
    const int64_t start = Ticks();
    const bool right = kRuns[m](s);
    ticks = Ticks() - start;
    if (!right) std::fprintf(stderr, "list_bench: %s gave the wrong result\n", kMeasureNames[m]);
    if (m == kReadBoundsAlone && !first_read_done) {
        first_read_done = true;
        kept_after_first_read = VersionDllLoaded();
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

bool MeasureList(const BenchFolder &folder, const tavix::Exports &library, HMODULE module, HostVersionDll &host,
                 bool dll_stays, const std::wstring &sample, size_t lines, LineEnd end, char *block, double seconds,
                 Row &row) {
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
              module,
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

    // Warm the file cache and the code paths, and take the memory of each
    // call. The main call with bounds while the host holds none comes first,
    // so that in the first row it is the library's first call to read a
    // version, before floor V or any other has loaded version.dll.
    int64_t ticks = 0, round = 0;
    for (int warm = 0; warm < 3; ++warm) {
        round = 0;
        for (int k = 0; k < kMeasures; ++k) {
            const auto m = static_cast<Measure>(k == 0 ? kReadBoundsAlone : k == kReadBoundsAlone ? 0 : k);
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

bool ReadsVersion(int m) { return m >= kReadNotListed && m <= kReadBoundsAlone; }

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
        if (m >= kMiss && m < kCoreMiss) {
            std::printf("  %6zu bytes in %zu blocks at most", row.memory[m].peak_bytes, row.memory[m].allocations);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

// The two tables of ratios, as docs/performance.md shows them.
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
        " bounds, host holds none |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|\n");
    for (const Row &row : rows) {
        std::printf("| %zu | %s | %.2f |", row.lines, EndName(row.end), row.median[kFloorV] / row.median[kFloorC]);
        for (int m = kReadNotListed; m <= kReadBoundsAlone; ++m) {
            std::printf(" %.2f / %.2f |", row.median[m] / row.median[kFloorC], row.median[m] / FloorVC(row));
        }
        std::printf("\n");
    }
}

// The library's lookup beside the same search linked into this program.
void PrintBoundary(const std::vector<Row> &rows) {
    std::printf("\nthe lookup that matches nothing, in the library and linked in (medians)\n");
    std::printf("(and linked in, 16 bytes at a time over the processor's width)\n");
    std::printf(
        "| lines | ends | library / C | linked in / C | library - linked in | 16 bytes / processor's |\n"
        "|---:|---|---:|---:|---:|---:|\n");
    for (const Row &row : rows) {
        std::printf("| %zu | %s | %.2f | %.2f | %.1f us | %.2f |\n", row.lines, EndName(row.end),
                    row.median[kMiss] / row.median[kFloorC], row.median[kCoreMiss] / row.median[kFloorC],
                    (row.median[kMiss] - row.median[kCoreMiss]) * 1e6, row.median[kCoreMiss16] / row.median[kCoreMiss]);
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
    for (const Goal goal : {Goal{100, 1.1}, Goal{10000, 1.2}, Goal{100000, 1.3}, Goal{1000000, 1.3}}) {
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
        const double alone = row.median[kReadBoundsAlone] / FloorVC(row);
        std::printf("  %6zu lines, %-5s: bounds, host holds none %5.2f x (V + C) (%s); at most 0.6\n", row.lines,
                    EndName(row.end), alone, verdict(alone, 0.6));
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
        std::printf("version.dll: loaded before the library was: \"host holds none\" runs with it loaded\n");
    else if (dll_stays)
        std::printf(
            "version.dll: loaded with the library, which imports it: \"host holds none\" runs with it\n"
            "             loaded\n");
    else
        std::printf(
            "version.dll: not loaded with the library; the host holds it (LoadLibraryW) for every call\n"
            "             but \"host holds none\"; nothing holds it before the library's first call\n"
            "             that reads a version (the bench stops otherwise)\n");
    std::printf(
        "medians, interleaved round by round, each round in an order of its own;\n"
        "x A, x C, x (V + C) = median / the floor's median\n");

    std::vector<char> block(kFloorBlock);
    std::vector<Row> rows;
    const std::wstring sample = BesideProgram(kSampleName);
    for (const size_t lines : {size_t{100}, size_t{1000}, size_t{10000}, size_t{100000}, size_t{1000000}}) {
        for (const LineEnd end : {LineEnd::kCrLf, LineEnd::kLf}) {
            Row row{};
            if (!MeasureList(folder, library, module, host, dll_stays, sample, lines, end, block.data(), 5.0, row)) {
                return 1;
            }
            PrintRow(row);
            rows.push_back(row);
        }
    }
    if (!dll_before && !dll_stays) {
        std::printf("\nversion.dll after the library's first call that read a version: %s\n",
                    kept_after_first_read ? "kept loaded" : "released");
    }
    PrintTables(rows);
    PrintBoundary(rows);
    PrintGoals(rows);
    std::printf("\nwhole run: %.1f s\n", static_cast<double>(Ticks() - start) / TickRate());
    return 0;
}
