// The row of "tavixlist set": its arguments and its help.
#include "set_command.h"

namespace tavixlist {
namespace {

// Holds, as constant data, what the command line needs to know of "set"; the work itself is done
// by RunSet, which the row only names. kSetCommand at the end ties the two tables to the help
// text. The tables sit in an unnamed namespace, so the other rows can call theirs kPositionals and
// kOptions as well without a clash.
constexpr PositionalArgument kPositionals[] = {
    {.name = "LIST", .nonempty = true},
    {.name = "NAME",
     .help = "an executable's file name, as the library forms it; one with ; or a control byte is refused, and so is "
             "one in which lint would find an error (\\, /, white space around it, a character that Windows "
             "forbids, a dot at its end, bytes that are not UTF-8)",
     .nonempty = true},
};

constexpr CommandOption kOptions[] = {
    {"--min", "V",
     "the lowest compatible version, included: dotted A.B.C.D or packed hexadecimal; written as 16 upper-case "
     "hexadecimal digits"},
    {"--no-min", "", "no lower bound: every \"MinVersion\" of the line is removed, so that no later one takes over",
     true},
    {"--max", "V", "the highest compatible version, included"},
    {"--no-max", "", "no upper bound", true},
    {"--force", "", "write a NAME or a line in which lint would find an error all the same"},
    {"--create", "", "make LIST when it does not exist yet"},
    {"--timeout", "SECONDS",
     "while another keeper's set, remove or install of LIST holds its lock, it is waited for up to SECONDS (10 by "
     "default; a decimal fraction allowed, 0 tries once)"},
};

}  // namespace

// A const at namespace scope is private to its file unless declared extern, so the word lets other
// files refer to the row. Designated initialisers have to follow the order of Command's members.
// The pieces of a text are joined with nothing between them, so each line of help carries its own
// \n. The exit statuses are prose and have to be kept in step with RunSet by hand.
extern const Command kSetCommand = {
    .name = "set",
    .run = RunSet,
    .summary = "set the bounds of NAME in the list LIST, changing nothing else",
    .positionals = kPositionals,
    .options = kOptions,
    .takes = "a LIST and a NAME",
    .about =
        "Sets the bounds of NAME in the list LIST. When NAME has a deciding line (the\n"
        "first line whose \"ExeName\" is NAME), only that line's \"MinVersion\" and\n"
        "\"MaxVersion\" values are replaced, added at the end of the line, or removed;\n"
        "every other pair and every other byte of the file stay as they were, line\n"
        "ends and a missing final line end included. Otherwise the line\n"
        "ExeName;NAME[;MinVersion;X][;MaxVersion;Y] is added after the last line the\n"
        "library reads, with the list's own line ends (CR LF for a new list). A LIST\n"
        "that does not exist is refused, so that a misspelt name makes no new list,\n"
        "unless --create is given. It is written in one step: a host reading it sees\n"
        "the old list or the new one, never part of either.\n",
    .notes =
        "A bound that is not named stays as it is.\n"
        "\n"
        "set refuses to write what lint would call an error, in lint's words and with\n"
        "the rule's name, since install would then refuse the list: a NAME (above), a\n"
        "\"MinVersion\" above the \"MaxVersion\" (min-above-max), later lines of NAME\n"
        "that the new bounds would shadow with other bounds (shadowed); an error the\n"
        "line had before is not set's. --force writes it all the same. A list that\n"
        "the library reads otherwise than its lines stand (bare-cr-lines: CR-only line\n"
        "ends; utf-16) is refused even so: mend it first.\n"
        "\n"
        "Prints the line before and after. Exit status: 0 done, 2 bad arguments, a\n"
        "list that does not exist (without --create) or cannot be read or written\n"
        "(LIST is as it was), 3 LIST was changed but the report could not be written\n"
        "whole.\n",
};

}  // namespace tavixlist
