// The row of "tavixlist lint": its arguments and its help, every rule by
// severity among it, from the table of rules.
#include "lint_command.h"

#include "linting/rules_help.h"

namespace tavixlist {
namespace {

// RunLint takes positional[0] without counting the arguments, so it relies on this row to demand a
// FILE.
constexpr PositionalArgument kPositionals[] = {{.name = "FILE", .nonempty = true}};

// RunLint looks these options up by the same spelling, so a name changed here must change there
// too. It refuses --json beside --format even when both ask for json. With no errors and two
// warnings, --strict turns status 0 into 1; errors give 1 with or without it.
constexpr CommandOption kOptions[] = {
    {"--json", "",
     "print one JSON document instead (as --format json): schema_version, tool (name, version), file, lines, "
     "errors, warnings and findings (line, severity, rule, message, text, text_hex, length, truncated). text is the "
     "start of the line as the library reads it (a few hundred bytes at most), with U+FFFD for bytes that are not "
     "UTF-8; text_hex holds the same bytes exactly; length is the whole line's. A list that cannot be read gives a "
     "document with \"error\"."},
    {"--format", "FORMAT",
     "text (the default), json, or sarif: SARIF 2.1.0 with one result per finding (rule, level, message, line), "
     "for code-scanning services. A list that cannot be read gives a run whose invocation failed, with the error.",
     true},
    {"--strict", "", "warnings fail too (exit status 1)."},
    {"--all", "", "every finding of a line, not only the first 16."},
};

}  // namespace

// The rules' part of the help comes from LintRulesHelp, so a new rule needs no edit of the text
// here. RunLint itself returns only 0 or 1; a bad argument or an unreadable list leaves it as a
// failure, which the help gives as status 2. Under json or sarif an unreadable list also gets its
// document before that failure is returned.
extern const Command kLintCommand = {
    .name = "lint",
    .run = RunLint,
    .summary = "every line of the list FILE that the library would skip or misread",
    .positionals = kPositionals,
    .options = kOptions,
    .missing = "no list FILE given",
    .takes = "one list FILE at a time",
    .about =
        "Reads the list FILE as the library does (CR LF as LF, nothing after a byte\n"
        "0x1A, a line up to its first NUL byte) and reports each line that the library\n"
        "would skip or read otherwise than it is written, as FILE:LINE: error: ... or\n"
        "FILE:LINE: warning: ..., the rule's name in brackets; FILE: error: ... is\n"
        "about the list as a whole. Within a line errors come first.\n"
        "\n",
    .details = LintRulesHelp,
    .notes =
        "FILE must be a regular file: a folder or a device (NUL, AUX, /dev/null) is\n"
        "refused. A report that cannot be written whole (a full disk, a closed pipe)\n"
        "fails with \"cannot write\".\n"
        "Exit status: 0 no errors (warnings allowed unless --strict), 1 errors, 2 bad\n"
        "arguments, a file that cannot be read, or output that cannot be written.\n",
};

}  // namespace tavixlist
