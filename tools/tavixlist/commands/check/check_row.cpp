// The row of "tavixlist check": its arguments and its help; both builds have it.
#include "check_command.h"

namespace tavixlist {
namespace {

constexpr PositionalArgument kPositionals[] = {
    {"PATH", false,
     "the executable, as a host would pass it. Its name in the list is what follows the last backslash; it need not "
     "exist when --version is given (a note on standard error says so). Quote it in a shell, which takes the "
     "backslashes out of a path that is not quoted."},
};

constexpr CommandOption kOptions[] = {
    {"--version", "V",
     "judge version V instead of the file's own: A.B.C.D (each part 0 to 65535), or packed hexadecimal as in the "
     "list: all 16 digits, or 0x and 1 to 16 digits. A bare shorter number such as 10 is refused. "
     "65535.65535.65535.65535 (FFFFFFFFFFFFFFFF) asks the library to read the file's version, as no --version does."},
    {.name = "--list",
     .value = "FILE",
     .help = "answer with the list FILE: a copy of the library is loaded from a new temporary folder with a copy of "
             "FILE beside it, removed afterwards (also on Ctrl+C). The folder is one whose path the library accepts "
             "for its list; when there is none, check stops with status 2 instead of answering from no list.",
     .nonempty = true},
    {.name = "--dll",
     .value = "LIBRARY",
     .help = "ask the library LIBRARY (a deployed TavixVersions.dll, with the list beside it) instead of the one "
             "beside tavixlist.exe.",
     .nonempty = true},
};

}  // namespace

extern const Command kCheckCommand = {
    .name = "check",
    .run = TAVIXLIST_WINDOWS_RUN(RunCheck),
    .summary = "what TavixVersions.dll answers for the executable PATH, and why",
    .positionals = kPositionals,
    .options = kOptions,
    .missing = "no PATH given",
    .takes = "one PATH at a time",
    .about =
        "Asks TavixVersions.dll whether the application at PATH is compatible, and\n"
        "explains the answer with the library's own code: the version judged, the\n"
        "list that was read, the line of the list that decides, and the reason.\n"
        "When the application is not listed, the lines that nearly name it are shown\n"
        "(\"near miss:\"); when it is, the later lines for it that are never read\n"
        "(\"not read:\"). The answer stays the library's.\n",
    .notes =
        "The reason is one of: below \"MinVersion\", above \"MaxVersion\", inside the\n"
        "range, no bounds, not listed, no version resource, no list, no file name.\n"
        "Bytes of the list that are not printable UTF-8 are shown as \\xNN.\n"
        "Exit status: 0 compatible, 1 incompatible, 2 bad arguments, a file that cannot\n"
        "be read, or an answer of the library that its explanation does not give.\n",
    .needs_windows = true,
};

}  // namespace tavixlist
