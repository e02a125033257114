// What "tavixlist lint --help" prints before its rules (lint/rules_help.cpp).
#include "cli/commands.h"

namespace tavixlist {

// The extern gives the array external linkage, which a const at namespace scope lacks by default,
// so that other source files can link to it. The adjacent literals join into one string, so each
// line carries its own \n; without it two lines would run together. Nothing ties this text to the
// code: the options and formats must match what RunLint accepts, the member names what
// LintReportJson writes, and the 16 under --all LineReport::kShown. Were kShown raised to 20, the
// help would go on saying 16 until it is edited here.
extern const char kLintHelp[] =
    "usage: tavixlist lint FILE [--json | --format FORMAT] [--strict] [--all]\n"
    "\n"
    "Reads the list FILE as the library does (CR LF as LF, nothing after a byte\n"
    "0x1A, a line up to its first NUL byte) and reports each line that the library\n"
    "would skip or read otherwise than it is written, as FILE:LINE: error: ... or\n"
    "FILE:LINE: warning: ..., the rule's name in brackets; FILE: error: ... is\n"
    "about the list as a whole. Within a line errors come first; the rules follow\n"
    "below.\n"
    "\n"
    "  --json           print one JSON document instead (as --format json):\n"
    "                   schema_version, tool (name, version), file, lines, errors,\n"
    "                   warnings and findings (line, severity, rule, message, text,\n"
    "                   text_hex, length, truncated). text is the start of the line\n"
    "                   as the library reads it (a few hundred bytes at most), with\n"
    "                   U+FFFD for bytes that are not UTF-8; text_hex holds the same\n"
    "                   bytes exactly; length is the whole line's. A list that cannot\n"
    "                   be read gives a document with \"error\".\n"
    "  --format FORMAT  text (the default), json, or sarif: SARIF 2.1.0 with one\n"
    "                   result per finding (rule, level, message, line), for\n"
    "                   code-scanning services. A list that cannot be read gives a\n"
    "                   run whose invocation failed, with the error.\n"
    "  --strict         warnings fail too (exit status 1).\n"
    "  --all            every finding of a line, not only the first 16.\n"
    "\n"
    "FILE must be a regular file: a folder or a device (NUL, AUX, /dev/null) is\n"
    "refused. A report that cannot be written whole (a full disk, a closed pipe)\n"
    "fails with \"cannot write\".\n"
    "Exit status: 0 no errors (warnings allowed unless --strict), 1 errors, 2 bad\n"
    "arguments, a file that cannot be read, or output that cannot be written.\n";

}  // namespace tavixlist
