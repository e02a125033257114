// The row of "tavixlist scan": its arguments and its help; both builds have it.
#include "scan_command.h"

namespace tavixlist {
namespace {

// RunScan walks the native form of this argument and prints its text form in the report.
constexpr PositionalArgument kPositionals[] = {
    {.name = "FOLDER", .help = "where to look; paths of any length and any characters", .nonempty = true}};

// The first two options are independent: RunScan passes LoadAsked a null pointer for each one not
// given. --json changes only the final report; progress and unreadable folders go to standard
// error either way.
constexpr CommandOption kOptions[] = {
    {.name = "--list",
     .value = "FILE",
     .help = "answer with the list FILE: a copy of the library is loaded from a new temporary folder with a copy of "
             "FILE beside it, removed afterwards",
     .nonempty = true},
    {.name = "--dll",
     .value = "PATH",
     .help = "ask the TavixVersions.dll at PATH, with the list beside it (or, with --list, a copy of it) instead of "
             "the one beside tavixlist.exe",
     .nonempty = true},
    {"--json", "",
     "print one JSON document instead: schema_version, tool (name, version), "
     "files (path, version dotted or \"none\", compatible, reason) and a summary "
     "(folder, list, programs, compatible, incompatible, files_looked_at, unreadable_folders)"},
};

}  // namespace

// A folder without programs gives status 0, since only a count of incompatible ones above zero
// gives 1. Unreadable subfolders do not change the status. The report is written after the whole
// walk, so an interrupted scan, or one stopped by a disagreement, returns a failure and prints no
// partial report.
extern const Command kScanCommand = {
    .name = "scan",
    .run = TAVIXLIST_WINDOWS_RUN(RunScan),
    .summary = "what TavixVersions.dll answers for every program under FOLDER, and why",
    .positionals = kPositionals,
    .options = kOptions,
    .missing = "no FOLDER given",
    .takes = "one FOLDER at a time",
    .about =
        "Asks TavixVersions.dll about every program (every file whose name ends in\n"
        ".exe, in any letter case) in FOLDER and in all its subfolders: the version\n"
        "the library reads from it, its answer and the reason, explained with the\n"
        "library's own code as check does. Linked folders are not entered. The\n"
        "library is loaded once for the whole scan.\n",
    .notes =
        "While a scan takes more than a moment, the count of files looked at goes to\n"
        "standard error. A subfolder that cannot be listed is named on standard error\n"
        "and counted; the scan goes on.\n"
        "Exit status: 0 every program compatible, 1 some incompatible, 2 bad\n"
        "arguments, a FOLDER or list that cannot be read, or an answer of the library\n"
        "that its explanation does not give.\n",
    .needs_windows = true,
};

}  // namespace tavixlist
