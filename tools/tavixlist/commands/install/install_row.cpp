// The row of "tavixlist install": its arguments and its help; both builds have it.
#include "install_command.h"

namespace tavixlist {
namespace {

constexpr PositionalArgument kPositionals[] = {{.name = "FILE", .help = "the new list", .nonempty = true}};

constexpr CommandOption kOptions[] = {
    {.name = "--to",
     .value = "FOLDER",
     .help = "the folder of the TavixVersions.dll whose list it is. On Windows it defaults to the folder of the "
             "TavixVersions.dll beside tavixlist.exe; other builds need it.",
     .nonempty = true},
    {"--force", "", "install FILE even when lint finds errors in it"},
    {"--backup", "",
     "keep the list it replaces as IncompatibleApps.list.bak, put in place after the new list: a failed install "
     "leaves the previous backup as it was"},
    {"--timeout", "SECONDS",
     "while a host holds the live list, the system may refuse the rename: it is tried again for up to SECONDS (10 "
     "by default; a decimal fraction allowed, 0 tries once); so long another keeper's install, set or remove of "
     "the live list is waited for"},
};

}  // namespace

extern const Command kInstallCommand = {
    .name = "install",
    .run = RunInstall,
    .summary = "make the list FILE the live one in one step, after lint",
    .positionals = kPositionals,
    .options = kOptions,
    .missing = "no list FILE given",
    .takes = "one list FILE at a time",
    .about =
        "Makes the list FILE the live IncompatibleApps.list, so that every host reads\n"
        "either the old list or the new one, never part of one: FILE is linted first,\n"
        "its bytes are written to a temporary file in FOLDER and flushed to the disk,\n"
        "and one rename puts them in the place of the live list. No temporary file is\n"
        "left behind, also when the install fails. Prints what changed.\n",
    .notes =
        "A FOLDER in which the library would not find its list is refused: on Windows\n"
        "the list's full path must fit the library's room of 259 characters, and the\n"
        "root of a drive holds none.\n"
        "\n"
        "Exit status: 0 installed; 1 lint found errors, nothing installed; 2 bad\n"
        "arguments, a folder the library would not read, a file that cannot be read or\n"
        "written, or the live list still held when the timeout ran out, the live list\n"
        "then unchanged; 3 installed, the live list changed, but the report of it could\n"
        "not be written whole, or the previous list could not be put in place as the\n"
        "backup (standard error names the file that holds it).\n",
};

}  // namespace tavixlist
