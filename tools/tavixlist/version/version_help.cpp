// What "tavixlist version --help" and "encode --help" print; both builds
// have them.
#include "cli/commands.h"

namespace tavixlist {

// From "Prints" on, the text matches the about member of kVersionCommand, so a change to one
// belongs in both. TAVIXLIST_WINDOWS_NOTE is joined on by literal concatenation and must therefore
// expand to a string literal.
extern const char kVersionHelp[] =
    "usage: tavixlist version PATH\n"
    "\n"
    "Prints the file version that the library reads from the version resource of\n"
    "PATH, dotted (A.B.C.D) and as a packed hexadecimal bound ready for the list.\n"
    "A resource that says 65535.65535.65535.65535 is shown as it is, with the\n"
    "note that the library counts it as no version.\n"
    "Exit status: 0 a version, 1 no version resource or 65535.65535.65535.65535\n"
    "(which the library counts as none), 2 bad arguments, no such file, a folder\n"
    "or a device (NUL, AUX, CON).\n" TAVIXLIST_WINDOWS_NOTE;

// Repeats the about text of kEncodeCommand after the usage line; the 65535 limit is the one
// ParseDottedVersion enforces.
extern const char kEncodeHelp[] =
    "usage: tavixlist encode A.B.C.D\n"
    "\n"
    "Prints the version A.B.C.D (each part 0 to 65535) as the 16 upper-case\n"
    "hexadecimal digits with which the list writes \"MinVersion\" and \"MaxVersion\".\n"
    "Exit status: 0 done, 2 bad arguments.\n";

}  // namespace tavixlist
