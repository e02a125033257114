// What "tavixlist scan --help" prints; both builds have it.
#include "cli/commands.h"

namespace tavixlist {

// Holds the help as one string, joined from adjacent literals with TAVIXLIST_WINDOWS_NOTE at its
// end, which works only while that macro expands to a string literal. The `extern` gives the array
// external linkage, which a const at namespace scope otherwise lacks. The wording restates
// behavior that lives elsewhere: RunScan reads the options and picks the exit status,
// ScanReportJson names the JSON members, and WalkPrograms skips linked folders. A change to one of
// those needs a matching change here, and the line breaks are set by hand.
extern const char kScanHelp[] =
    "usage: tavixlist scan FOLDER [--list FILE] [--dll PATH] [--json]\n"
    "\n"
    "Asks TavixVersions.dll about every program (every file whose name ends in\n"
    ".exe, in any letter case) in FOLDER and in all its subfolders: the version\n"
    "the library reads from it, its answer and the reason, explained with the\n"
    "library's own code as check does. Linked folders are not entered. The\n"
    "library is loaded once for the whole scan.\n"
    "\n"
    "  FOLDER       where to look; paths of any length and any characters\n"
    "  --list FILE  answer with the list FILE: a copy of the library is loaded from\n"
    "               a new temporary folder with a copy of FILE beside it, removed\n"
    "               afterwards\n"
    "  --dll PATH   ask the TavixVersions.dll at PATH, with the list beside it (or,\n"
    "               with --list, a copy of it) instead of the one beside\n"
    "               tavixlist.exe\n"
    "  --json       print one JSON document instead: files (path, version dotted or\n"
    "               \"none\", compatible, reason) and a summary (folder, list,\n"
    "               programs, compatible, incompatible, files_looked_at,\n"
    "               unreadable_folders)\n"
    "\n"
    "While a scan takes more than a moment, the count of files looked at goes to\n"
    "standard error. A subfolder that cannot be listed is named on standard error\n"
    "and counted; the scan goes on.\n"
    "Exit status: 0 every program compatible, 1 some incompatible, 2 bad\n"
    "arguments, a FOLDER or list that cannot be read, or an answer of the library\n"
    "that its explanation does not give.\n" TAVIXLIST_WINDOWS_NOTE;

}  // namespace tavixlist
