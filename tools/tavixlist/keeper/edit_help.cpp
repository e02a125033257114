// What "tavixlist set --help" and "tavixlist remove --help" print.
#include "cli/commands.h"

namespace tavixlist {

extern const char kSetHelp[] =
    "usage: tavixlist set LIST NAME [--min V | --no-min] [--max V | --no-max] [--force]\n"
    "\n"
    "Sets the bounds of NAME in the list LIST. When NAME has a deciding line (the\n"
    "first line whose \"ExeName\" is NAME), only that line's \"MinVersion\" and\n"
    "\"MaxVersion\" values are replaced, added at the end of the line, or removed;\n"
    "every other pair and every other byte of the file stay as they were, line\n"
    "ends and a missing final line end included. Otherwise the line\n"
    "ExeName;NAME[;MinVersion;X][;MaxVersion;Y] is added after the last line the\n"
    "library reads, with the list's own line ends (CR LF for a new list). LIST\n"
    "need not exist yet. It is written in one step: a host reading it sees the old\n"
    "list or the new one, never part of either.\n"
    "\n"
    "  NAME        an executable's file name, as the library forms it; one with ;\n"
    "              or a control byte is refused, and so is one in which lint would\n"
    "              find an error (\\, /, white space around it, a character that\n"
    "              Windows forbids, a dot at its end, bytes that are not UTF-8)\n"
    "  --min V     the lowest compatible version, included: dotted A.B.C.D or packed\n"
    "              hexadecimal; written as 16 upper-case hexadecimal digits\n"
    "  --no-min    no lower bound: every \"MinVersion\" of the line is removed, so\n"
    "              that no later one takes over\n"
    "  --max V     the highest compatible version, included\n"
    "  --no-max    no upper bound\n"
    "  --force     write a NAME in which lint would find an error all the same\n"
    "A bound that is not named stays as it is.\n"
    "\n"
    "Prints the line before and after. Exit status: 0 done, 2 bad arguments, a\n"
    "list that cannot be read or written.\n";

extern const char kRemoveHelp[] =
    "usage: tavixlist remove LIST NAME\n"
    "\n"
    "Removes from the list LIST every line whose \"ExeName\" is NAME, so that no\n"
    "later line takes over; the other lines stay byte for byte. Written in one\n"
    "step, as set does. Prints the lines removed.\n"
    "Exit status: 0 done, 1 NAME was not listed (nothing written), 2 bad\n"
    "arguments, a list that cannot be read or written.\n";

}  // namespace tavixlist
