// The row of "tavixlist show": its arguments and its help.
#include "show_command.h"

namespace tavixlist {
namespace {

// Describes the arguments and help of "show" for the command line and hands the work to RunShow.
// The order of the positionals is a contract: RunShow takes LIST at index 0 and NAME at index 1,
// and knows that a NAME was given by there being two.
constexpr PositionalArgument kPositionals[] = {
    {.name = "LIST", .nonempty = true},
    {.name = "NAME", .optional = true, .help = "show only NAME, an executable's file name as the list holds it",
     .nonempty = true},
};

// RunShow asks for this option by the same spelling, "--json", so the two change together.
constexpr CommandOption kOptions[] = {
    {"--json", "",
     "print one JSON document instead: schema_version, tool (name, version), "
     "list, lines, and names (name, line, "
     "text (an excerpt of a few hundred bytes), length, truncated, min and max when the line has them, each with its text, its value in hexadecimal and dotted; "
     "never_compatible; shadows)"},
};

}  // namespace

// Status 1 is RunShow's kExitNotListed, returned with --json too, where the document then has an
// empty "names" and no "not listed" line is printed.
extern const Command kShowCommand = {
    .name = "show",
    .run = RunShow,
    .summary = "each name of the list LIST: its bounds and deciding line, as the library sees them",
    .positionals = kPositionals,
    .options = kOptions,
    .missing = "no LIST given",
    .takes = "one LIST and at most one NAME",
    .about =
        "Shows the list LIST as the library sees it: for each name, the line that\n"
        "decides it (the first line whose \"ExeName\" is that name), the bounds as the\n"
        "check reads them, dotted, and the later lines with the same name, which the\n"
        "library never reads. A bound that reads otherwise than it is written carries\n"
        "its text: 0.0.0.1 (\"1.2\"). Lines and values are quoted in excerpts of a\n"
        "few hundred bytes with their full length, as lint quotes them.\n",
    .notes =
        "Exit status: 0 done, 1 NAME is not listed, 2 bad arguments or a list that\n"
        "cannot be read.\n",
};

}  // namespace tavixlist
