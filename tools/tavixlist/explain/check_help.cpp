// What "tavixlist check --help" prints; both builds have it.
#include "cli/commands.h"

namespace tavixlist {

extern const char kCheckHelp[] =
    "usage: tavixlist check PATH [--version V] [--list FILE]\n"
    "\n"
    "Asks TavixVersions.dll whether the application at PATH is compatible, and\n"
    "explains the answer with the library's own code: the version judged, the\n"
    "line of the list that decides, and the reason.\n"
    "\n"
    "  PATH         the executable, as a host would pass it. Its name in the list\n"
    "               is what follows the last backslash; it need not exist when\n"
    "               --version is given.\n"
    "  --version V  judge version V instead of the file's own: dotted A.B.C.D (each\n"
    "               part 0 to 65535) or packed hexadecimal as in the list (1 to 16\n"
    "               digits, 0x allowed). 65535.65535.65535.65535 (FFFFFFFFFFFFFFFF)\n"
    "               asks the library to read the file's version, as no --version does.\n"
    "  --list FILE  answer with the list FILE: a copy of the library is loaded from a\n"
    "               new temporary folder with a copy of FILE beside it, removed\n"
    "               afterwards. Without --list, the TavixVersions.dll beside\n"
    "               tavixlist.exe answers, with the list beside it.\n"
    "\n"
    "The reason is one of: below \"MinVersion\", above \"MaxVersion\", inside the\n"
    "range, no bounds, not listed, no version resource, no list, no file name.\n"
    "Bytes of the list that are not printable UTF-8 are shown as \\xNN.\n"
    "Exit status: 0 compatible, 1 incompatible, 2 bad arguments, a file that cannot\n"
    "be read, or an answer of the library that its explanation does not give.\n" TAVIXLIST_WINDOWS_NOTE;

}  // namespace tavixlist
