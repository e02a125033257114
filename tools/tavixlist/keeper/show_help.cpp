// What "tavixlist show --help" prints.
#include "cli/commands.h"

namespace tavixlist {

// A single string, joined by the compiler from adjacent literals, so every line needs its own \n
// and no commas may stand between them. kShowCommand words the same help separately; a change to
// what RunShow prints or returns has to be carried into both texts.
extern const char kShowHelp[] =
    "usage: tavixlist show LIST [NAME] [--json]\n"
    "\n"
    "Shows the list LIST as the library sees it: for each name, the line that\n"
    "decides it (the first line whose \"ExeName\" is that name), the bounds as the\n"
    "check reads them, dotted, and the later lines with the same name, which the\n"
    "library never reads. A bound that reads otherwise than it is written carries\n"
    "its text: 0.0.0.1 (\"1.2\").\n"
    "\n"
    "  NAME    show only NAME, an executable's file name as the list holds it\n"
    "  --json  print one JSON document instead: list, lines, and names (name, line,\n"
    "          text, min and max when the line has them, each with its text, its\n"
    "          value in hexadecimal and dotted; never_compatible; shadows)\n"
    "\n"
    "Exit status: 0 done, 1 NAME is not listed, 2 bad arguments or a list that\n"
    "cannot be read.\n";

}  // namespace tavixlist
