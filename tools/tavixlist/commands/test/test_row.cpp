// The row of "tavixlist test": its arguments and its help.
#include "test_command.h"

namespace tavixlist {
namespace {

// Describes the arguments and help of "test", whose work RunTest does. Both files are required,
// and their order matters, since RunTest reads index 0 as the list and index 1 as the cases.
constexpr PositionalArgument kPositionals[] = {{.name = "LIST", .nonempty = true}, {.name = "CASES", .nonempty = true}};

// The member names in this help are typed by hand, so a member added to or renamed in RunTest's
// JSON has to be changed here as well.
constexpr CommandOption kOptions[] = {
    {"--json", "",
     "print one JSON document instead: schema_version, tool (name, version), "
     "list, cases, results (line, name, "
     "version, expected, answer, reason, list_line when listed, pass), passed and failed"},
};

}  // namespace

extern const Command kTestCommand = {
    .name = "test",
    .run = RunTest,
    .summary = "decide each case of CASES on the list LIST with the library's own code",
    .positionals = kPositionals,
    .options = kOptions,
    .takes = "a LIST and a CASES file",
    .about =
        "Decides each case of the file CASES with the library's own decision code on\n"
        "the list LIST, read as the library reads it, and reports each case whose\n"
        "answer is not the expected one, with its line in CASES and the deciding line\n"
        "of LIST. It needs no Windows, so a list's repository can test the list in CI.\n"
        "\n"
        "CASES holds one case a line:\n"
        "  NAME VERSION compatible\n"
        "  NAME VERSION incompatible\n"
        "NAME is an executable's file name as the library forms it (letter case\n"
        "counts; it may hold spaces, but no backslash, and is UTF-8), VERSION dotted\n"
        "A.B.C.D or packed hexadecimal as in the list (65535.65535.65535.65535 cannot\n"
        "be asked about). White space around NAME is no part of it; a NAME in double\n"
        "quotes is taken as it stands between them, so \"  Spaced.exe\" keeps its\n"
        "spaces, and a quote inside it is written twice (\"\"). Lines that start with #\n"
        "and empty lines are skipped, and so is a byte-order mark that starts the file.\n",
    .notes =
        "Exit status: 0 every case passes, 1 some case fails, 2 bad arguments, a file\n"
        "that cannot be read or a line of CASES that is no case.\n",
};

}  // namespace tavixlist
