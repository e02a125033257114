/*
 * Keeps the help as fixed text compiled into the program and finds it by command name. CommandHelp
 * searches a table that pairs names with texts, and CommandUsage cuts the first line out of what
 * CommandHelp finds, so each command's text has to open with its usage line. The texts have static
 * storage, so the pointers and views handed out stay valid for the whole run.
 */
#include "cli/help_text.h"

#include <cstring>

namespace tavixlist {
namespace {

#ifdef _WIN32
// Both branches must expand to a string literal: the compiler joins adjacent literals, which it
// could not do with a named constant.
#define TAVIXLIST_WINDOWS_NOTE ""
#else
// Begins with a line feed of its own, because the texts it follows already end their last line:
// the two together leave an empty line before the note.
#define TAVIXLIST_WINDOWS_NOTE \
    "\nThis build runs on this system and offers lint and encode; check and version\n" \
    "need Windows: run tavixlist.exe, which ships beside TavixVersions.dll (under\n" \
    "Wine on Linux).\n"
#endif

// Laid out by hand, with descriptions starting after 20 characters; a longer label, such as that
// of check, puts its description on the next line. Nothing here is derived from kCommands, so a
// command added to that table has to be written in here as well.
constexpr char kOverall[] =
    "usage: tavixlist COMMAND [ARGUMENTS]\n"
    "\n"
    "Explains what TavixVersions.dll answers for an application, and finds the\n"
    "lines of an IncompatibleApps.list that the library would skip or misread.\n"
    "\n"
    "commands:\n"
    "  check PATH [--version V] [--list FILE]\n"
    "                    what TavixVersions.dll answers for the executable PATH, and why\n"
    "  lint FILE [--json]\n"
    "                    every line of the list FILE that the library would skip or misread\n"
    "  version PATH      the file version that the library reads from PATH\n"
    "  encode A.B.C.D    the packed hexadecimal form of a version, as bounds are written\n"
    "  help [COMMAND]    this text, or the help of one command\n"
    "\n"
    "\"tavixlist COMMAND --help\" tells more about each command.\n"
    "Exit status: 0 compatible, clean or done; 1 incompatible, errors found or no\n"
    "version; 2 bad arguments, a file that cannot be read, or a fault.\n" TAVIXLIST_WINDOWS_NOTE;

// The all-F version in this text is the same value in both notations: 65535 is FFFF, and four such
// parts make the 16 digits. A doubled backslash in the source prints as one, so the reader sees
// \xNN.
constexpr char kCheck[] =
    "usage: tavixlist check PATH [--version V] [--list FILE]\n"
    "\n"
    "Asks TavixVersions.dll whether the application at PATH is compatible, and\n"
    "explains the answer with the library's own code: the version judged, the\n"
    "line of the list that decides, and the reason.\n"
    "\n"
    "  PATH         the executable, as a host would pass it. Its name in the list\n"
    "               is what follows the last backslash; it need not exist when\n"
    "               --version is given.\n"
    "  --version V  judge version V instead of the file's own: dotted A.B.C.D (each\n"
    "               part 0 to 65535) or packed hexadecimal as in the list (1 to 16\n"
    "               digits, 0x allowed). 65535.65535.65535.65535 (FFFFFFFFFFFFFFFF)\n"
    "               asks the library to read the file's version, as no --version does.\n"
    "  --list FILE  answer with the list FILE: a copy of the library is loaded from a\n"
    "               new temporary folder with a copy of FILE beside it, removed\n"
    "               afterwards. Without --list, the TavixVersions.dll beside\n"
    "               tavixlist.exe answers, with the list beside it.\n"
    "\n"
    "The reason is one of: below \"MinVersion\", above \"MaxVersion\", inside the\n"
    "range, no bounds, not listed, no version resource, no list, no file name.\n"
    "Bytes of the list that are not printable UTF-8 are shown as \\xNN.\n"
    "Exit status: 0 compatible, 1 incompatible, 2 bad arguments, a file that cannot\n"
    "be read, or an answer of the library that its explanation does not give.\n" TAVIXLIST_WINDOWS_NOTE;

// Four rules, shadowed, repeated-key, bound-trailing and end-mark, stand under both headings,
// because their severity depends on the case: an earlier line with the same name makes this one an
// error when the bounds differ, and a warning when they are equal. A rule's name alone therefore
// does not tell its severity. The Windows note is left off, since that note itself names lint
// among what the other builds offer.
constexpr char kLint[] =
    "usage: tavixlist lint FILE [--json]\n"
    "\n"
    "Reads the list FILE as the library does (CR LF as LF, nothing after a byte\n"
    "0x1A, a line up to its first NUL byte) and reports each line that the library\n"
    "would skip or read otherwise than it is written, as FILE:LINE: error: ... or\n"
    "FILE:LINE: warning: ..., the rule's name in brackets.\n"
    "\n"
    "errors (the answers differ from what the line says):\n"
    "  odd-fields         an odd number of fields: the line is skipped\n"
    "  shadowed           an earlier line has the same \"ExeName\" and other bounds:\n"
    "                     this line's range never takes effect\n"
    "  repeated-key       \"ExeName\", \"MinVersion\" or \"MaxVersion\" again with another\n"
    "                     value: only the first counts\n"
    "  bound-unreadable   a bound without a hexadecimal number: it reads as 0\n"
    "  bound-too-long     more than 16 significant digits\n"
    "  bound-sign         a minus sign\n"
    "  bound-trailing     characters after the digits (a dotted version among them)\n"
    "  min-above-max      \"MinVersion\" above \"MaxVersion\": never compatible\n"
    "  byte-order-mark    a byte-order mark at the start: part of the first key\n"
    "  end-mark           a byte 0x1A with text after it: the rest is ignored\n"
    "  nul-byte           a NUL byte: the rest of the line is ignored\n"
    "  exename-spaces     white space around an \"ExeName\" value\n"
    "  exename-backslash  a backslash in an \"ExeName\" value: it never matches\n"
    "  exename-encoding   an \"ExeName\" value that is not UTF-8: it never matches\n"
    "  key-spelling       a key that differs from \"ExeName\", \"MinVersion\" or\n"
    "                     \"MaxVersion\" in letter case, white space or a byte-order\n"
    "                     mark: the library ignores it\n"
    "  more-findings      the count of a line's findings past the first 16, as severe\n"
    "                     as the worst of them\n"
    "warnings (read as written, but surely not meant, or changing no answer):\n"
    "  no-exename         no \"ExeName\": the check never finds the line\n"
    "  shadowed           a duplicate of an earlier line's name and bounds\n"
    "  repeated-key       any other key again, or the same value again\n"
    "  bound-trailing     only white space after the digits\n"
    "  end-mark           a byte 0x1A with only blank bytes after it\n"
    "  stray-cr           a carriage return not before a line feed: part of a field\n"
    "  exename-empty      an empty \"ExeName\": it matches only a path ending in \\\n"
    "Empty lines are fine.\n"
    "\n"
    "  --json       print one JSON document instead: file, lines, errors, warnings\n"
    "               and findings (line, severity, rule, message, text, text_hex);\n"
    "               text is the line as the library reads it, with U+FFFD for\n"
    "               bytes that are not UTF-8, and text_hex holds its exact bytes.\n"
    "\n"
    "Exit status: 0 no errors (warnings allowed), 1 errors, 2 bad arguments or a\n"
    "file that cannot be read.\n";

// Ends with the Windows note because the version resource is read by way of Windows; the macro
// follows the last literal without a comma, so it becomes part of the same text.
constexpr char kVersion[] =
    "usage: tavixlist version PATH\n"
    "\n"
    "Prints the file version that the library reads from the version resource of\n"
    "PATH, dotted and as a packed hexadecimal bound ready for the list.\n"
    "Exit status: 0 a version, 1 no version resource (a version of\n"
    "65535.65535.65535.65535 counts as none, as in the library), 2 bad arguments\n"
    "or no such file.\n" TAVIXLIST_WINDOWS_NOTE;

// Sixteen digits for four parts give each part four, which is why a part stops at 65535, FFFF in
// hexadecimal.
constexpr char kEncode[] =
    "usage: tavixlist encode A.B.C.D\n"
    "\n"
    "Prints the version A.B.C.D (each part 0 to 65535) as the 16 upper-case\n"
    "hexadecimal digits with which the list writes \"MinVersion\" and \"MaxVersion\".\n"
    "Exit status: 0 done, 2 bad arguments.\n";

// Plain pointers to terminated text: CommandUsage scans `help` with strcspn, which relies on the
// terminator.
struct CommandText {
    const char *name;
    const char *help;
};
// The order is free, since the lookup compares whole names and takes the first match. The word
// "help" from the overall text has no row, so CommandHelp gives null for it.
constexpr CommandText kCommands[] = {
    {"check", kCheck}, {"lint", kLint}, {"version", kVersion}, {"encode", kEncode}};

}  // namespace

std::string_view OverallHelp() { return kOverall; }

// The comparison is exact, letter case included: "lint" is found, "Lint" gives null. Callers have
// to test for null before they use the result as text.
const char *CommandHelp(std::string_view command) {
    for (const CommandText &text : kCommands) {
        if (command == text.name) return text.help;
    }
    return nullptr;
}

// Gives a usable line for an unknown command too, the tool's general usage, so a caller needs no
// null check here.
std::string_view CommandUsage(std::string_view command) {
    const char *help = CommandHelp(command);
    if (help == nullptr) return "usage: tavixlist COMMAND [ARGUMENTS]";
    // strcspn stops at the first line feed, or at the terminator if there is none, so the view
    // leaves the line feed out: for encode it is "usage: tavixlist encode A.B.C.D". The view
    // points into the static text and copies nothing.
    return std::string_view(help, std::strcspn(help, "\n"));
}

}  // namespace tavixlist
