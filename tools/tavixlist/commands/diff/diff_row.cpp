// The row of "tavixlist diff": its arguments and its help.
#include "diff_command.h"

namespace tavixlist {
namespace {

constexpr PositionalArgument kPositionals[] = {{.name = "OLD", .nonempty = true}, {.name = "NEW", .nonempty = true}};

constexpr CommandOption kOptions[] = {
    {"--json", "",
     "print one JSON document instead: schema_version, tool (name, version), "
     "old, new, and changes (name, change, "
     "old and new with line, min and max when listed, now_incompatible and now_compatible as spans from, to, "
     "from_hex, to_hex)"},
};

}  // namespace

extern const Command kDiffCommand = {
    .name = "diff",
    .run = RunDiff,
    .summary = "the names and versions whose answers differ between the lists OLD and NEW",
    .positionals = kPositionals,
    .options = kOptions,
    .takes = "two lists, OLD and NEW",
    .about =
        "Compares the answers of the lists OLD and NEW, not their text: for each name\n"
        "whose answer differs for some version, the old and the new deciding line and\n"
        "range, whether the name was added, removed, widened (versions become\n"
        "compatible), narrowed (versions become incompatible) or changed (both), and\n"
        "the versions whose answer changes. A name that is not listed, or listed\n"
        "without bounds, is compatible in every version, so adding or removing it\n"
        "without bounds changes nothing. Reordered lines, shadowed lines, lines the\n"
        "library skips and lines for names it never forms (with a backslash, or not\n"
        "UTF-8) change no answer either. The highest version judged is\n"
        "65535.65535.65535.65534: all ones asks the library to read the version from\n"
        "the file instead.\n",
    .notes =
        "Exit status: 0 no answer changes, 1 some answers change, 2 bad arguments or a\n"
        "list that cannot be read.\n",
};

}  // namespace tavixlist
