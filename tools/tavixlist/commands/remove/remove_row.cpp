// The row of "tavixlist remove": its arguments and its help.
#include "remove_command.h"

namespace tavixlist {
namespace {

// The order is binding: RunRemove takes positional[0] as the list and positional[1] as the name.
constexpr PositionalArgument kPositionals[] = {{.name = "LIST", .nonempty = true}, {.name = "NAME", .nonempty = true}};

// The value is parsed before the lock is taken, so a bad one ends the command before LIST is
// touched. Without the option kDefaultTimeoutMs applies, and the default named in this help must
// follow it.
constexpr CommandOption kOptions[] = {
    {"--timeout", "SECONDS",
     "while another keeper's set, remove or install of LIST holds its lock, it is waited for up to SECONDS (10 by "
     "default; a decimal fraction allowed, 0 tries once)"},
};

}  // namespace

// Status 1 is returned before anything is written. Status 3 depends on RunRemove calling
// NoteChangeMade between writing the list and reporting the removed lines.
extern const Command kRemoveCommand = {
    .name = "remove",
    .run = RunRemove,
    .summary = "remove every line of NAME from the list LIST",
    .positionals = kPositionals,
    .options = kOptions,
    .takes = "a LIST and a NAME",
    .about =
        "Removes from the list LIST every line whose \"ExeName\" is NAME, so that no\n"
        "later line takes over; the other lines stay byte for byte. Written in one\n"
        "step, as set does. Prints the lines removed. A list that the library reads\n"
        "otherwise than its lines stand (lint's bare-cr-lines: CR-only line ends;\n"
        "utf-16) is refused: mend it first.\n"
        "Exit status: 0 done, 1 NAME was not listed (nothing written), 2 bad\n"
        "arguments, a list that cannot be read or written (LIST is as it was), 3 LIST\n"
        "was changed but the report could not be written whole.\n",
};

}  // namespace tavixlist
