// The row of "tavixlist lint": its arguments and its help, every rule by
// severity among it.
#include "cli/commands.h"

namespace tavixlist {
namespace {

// The outer braces open the array and the inner ones its single element. The row's texts for a
// missing and for a surplus argument both speak of one FILE, so they have to change together with
// this array.
constexpr PositionalArgument kPositionals[] = {{"FILE"}};

// Adjacent literals join into one string with nothing between them, so each piece of a help text
// ends in its own space, and a comma lost between two members would merge them without an error.
// Only --format sets the last member; the other options leave it at its default. The members named
// under --json repeat what LintReportJson writes, and the 16 under --all is also in the
// "more-findings" entry below, so a change to either has to be made in both places.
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

// The rules, by severity.
std::string RulesHelp() {
    // One literal, laid out by hand: names start behind two spaces and descriptions in column 22,
    // with continuation lines indented by 21 spaces. The longest names, such as
    // "exename-character", have 17 characters, which leaves two spaces before the text; a name of
    // 19 or more would run into it. Four rules stand under both headings, "shadowed",
    // "repeated-key", "bound-trailing" and "end-mark", because their severity depends on the case:
    // a second line for a name is an error with other bounds and a warning with the same ones.
    return "errors (the answers differ from what the line says):\n"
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
           "  byte-order-mark    a UTF-8 byte-order mark at the start: part of the first key\n"
           "  utf-16             the list is UTF-16, with or without a byte-order mark\n"
           "  bare-cr-lines      lines that end in a bare CR: the library reads them as one\n"
           "                     line, and the entries it loses are named\n"
           "  list-too-large     a list of 2 GiB or more\n"
           "  end-mark           a byte 0x1A with text after it: the rest is ignored\n"
           "  nul-byte           a NUL byte: the rest of the line is ignored\n"
           "  exename-spaces     white space around an \"ExeName\" value\n"
           "  exename-backslash  a backslash in an \"ExeName\" value: it never matches\n"
           "  exename-slash      a forward slash in an \"ExeName\" value\n"
           "  exename-character  a character Windows forbids in file names (< > : \" | ? *\n"
           "                     and control bytes) in an \"ExeName\" value\n"
           "  exename-dot        an \"ExeName\" value that ends in a dot\n"
           "  exename-encoding   an \"ExeName\" value that is not UTF-8: it never matches\n"
           "  key-spelling       a key close to \"ExeName\", \"MinVersion\" or \"MaxVersion\"\n"
           "                     but not it (letter case, white space, underscores, a\n"
           "                     byte-order mark, a typing slip, MinVer, MaximumVersion):\n"
           "                     the library ignores it and what it carries\n"
           "  more-findings      the count of a line's findings past the first 16, as severe\n"
           "                     as the worst of them; errors are never the ones hidden\n"
           "                     while a warning is shown, and the totals count them all\n"
           "warnings (read as written, but surely not meant, or changing no answer):\n"
           "  bound-digits       a bound with other than 16 digits (after an optional 0x):\n"
           "                     its reading and the 16-digit bound probably meant\n"
           "  name-case          an \"ExeName\" that differs from an earlier one only in\n"
           "                     letter case: the library matches byte for byte\n"
           "  empty-list         no entries at all: every application is compatible\n"
           "  no-exename         no \"ExeName\": the check never finds the line\n"
           "  shadowed           a duplicate of an earlier line's name and bounds\n"
           "  repeated-key       any other key again, or the same value again\n"
           "  bound-trailing     only white space after the digits\n"
           "  end-mark           a byte 0x1A with only blank bytes after it\n"
           "  stray-cr           a carriage return not before a line feed: part of a field\n"
           "  exename-empty      an empty \"ExeName\": it matches only a path ending in \\\n"
           "Empty lines, and lines of white space alone, are fine.\n";
}

}  // namespace

// A const object at namespace scope is visible only in its own source file unless declared extern,
// so the word is needed for other files to link to this row; for the same reason the row stands
// outside the unnamed namespace. Designated initializers must follow the order in which Command
// declares its members. RulesHelp is named here, not called, so its text is built only when
// something asks for it. The arrays the row refers to have static storage and last as long as the
// program.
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
    .details = RulesHelp,
    .notes =
        "FILE must be a regular file: a folder or a device (NUL, AUX, /dev/null) is\n"
        "refused. A report that cannot be written whole (a full disk, a closed pipe)\n"
        "fails with \"cannot write\".\n"
        "Exit status: 0 no errors (warnings allowed unless --strict), 1 errors, 2 bad\n"
        "arguments, a file that cannot be read, or output that cannot be written.\n",
};

}  // namespace tavixlist
