// What "tavixlist check --help" prints; both builds have it.
#include "cli/commands.h"

namespace tavixlist {

// The word extern gives the array external linkage, which a const at namespace scope lacks by
// default. TAVIXLIST_WINDOWS_NOTE is joined on as one more piece of the literal, so it must itself
// expand to a string literal. The doubled backslash in \\xNN prints a single one; with one
// backslash the compiler would read a hexadecimal escape. The two spellings of the special version
// agree: each part 65535 is FFFF, and four of them make sixteen F digits. Much of this wording
// also stands in kCheckCommand and its option table, so a change to what the command accepts or
// reports must be made in both places.
extern const char kCheckHelp[] =
    "usage: tavixlist check PATH [--version V] [--list FILE] [--dll LIBRARY]\n"
    "\n"
    "Asks TavixVersions.dll whether the application at PATH is compatible, and\n"
    "explains the answer with the library's own code: the version judged, the\n"
    "list that was read, the line of the list that decides, and the reason.\n"
    "When the application is not listed, the lines that nearly name it are shown\n"
    "(\"near miss:\"); when it is, the later lines for it that are never read\n"
    "(\"not read:\"). The answer stays the library's.\n"
    "\n"
    "  PATH           the executable, as a host would pass it. Its name in the list\n"
    "                 is what follows the last backslash; it need not exist when\n"
    "                 --version is given (a note on standard error says so).\n"
    "  --version V    judge version V instead of the file's own: A.B.C.D (each part\n"
    "                 0 to 65535), or packed hexadecimal as in the list: all 16\n"
    "                 digits, or 0x and 1 to 16 digits. A bare shorter number such\n"
    "                 as 10 is refused. 65535.65535.65535.65535 (FFFFFFFFFFFFFFFF)\n"
    "                 asks the library to read the file's version, as no --version\n"
    "                 does.\n"
    "  --list FILE    answer with the list FILE: a copy of the library is loaded from\n"
    "                 a new temporary folder with a copy of FILE beside it, removed\n"
    "                 afterwards (also on Ctrl+C). The folder is one whose path the\n"
    "                 library accepts for its list; when there is none, check stops\n"
    "                 with status 2 instead of answering from no list.\n"
    "  --dll LIBRARY  ask the library LIBRARY (a deployed TavixVersions.dll, with the\n"
    "                 list beside it) instead of the one beside tavixlist.exe.\n"
    "\n"
    "The reason is one of: below \"MinVersion\", above \"MaxVersion\", inside the\n"
    "range, no bounds, not listed, no version resource, no list, no file name.\n"
    "Bytes of the list that are not printable UTF-8 are shown as \\xNN.\n"
    "Exit status: 0 compatible, 1 incompatible, 2 bad arguments, a file that cannot\n"
    "be read, or an answer of the library that its explanation does not give.\n" TAVIXLIST_WINDOWS_NOTE;

}  // namespace tavixlist
