// The row of "tavixlist version": its arguments and its help; both builds have it.
#include "version_command.h"

namespace tavixlist {
namespace {

// Describes "version", which takes one path and has no options, so the row names no option table.
constexpr PositionalArgument kPositionals[] = {{.name = "PATH", .nonempty = true}};

}  // namespace

// RunVersion calls the Windows API, so it is named through TAVIXLIST_WINDOWS_RUN and needs_windows
// is set, unlike in the rows of set, show and test. Status 1 covers two cases that only the
// printed text tells apart.
extern const Command kVersionCommand = {
    .name = "version",
    .run = TAVIXLIST_WINDOWS_RUN(RunVersion),
    .summary = "the file version that the library reads from PATH",
    .positionals = kPositionals,
    .missing = "no PATH given",
    .takes = "one PATH at a time",
    .about =
        "Prints the file version that the library reads from the version resource of\n"
        "PATH, dotted (A.B.C.D) and as a packed hexadecimal bound ready for the list.\n"
        "A resource that says 65535.65535.65535.65535 is shown as it is, with the\n"
        "note that the library counts it as no version.\n"
        "Exit status: 0 a version, 1 no version resource or 65535.65535.65535.65535\n"
        "(which the library counts as none), 2 bad arguments, no such file, a folder\n"
        "or a device (NUL, AUX, CON).\n",
    .needs_windows = true,
};

}  // namespace tavixlist
