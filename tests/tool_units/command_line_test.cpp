// A command's arguments held to its row: the options it declares, how many
// positional arguments it takes, and the usage and help made from the row.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command_line/arguments.h"
#include "command_line/command_help.h"
#include "why_refused.h"

namespace {

using tavixlist::Argument;
using tavixlist::Command;
using tavixlist::CommandOption;
using tavixlist::ParsedArguments;
using tavixlist::PositionalArgument;

using Parsed = tavixlist::Expected<ParsedArguments>;
using tavixlist::ReadCommandLine;

// The usage error of a command line refused, empty for one read: every
// refusal of the command line is a usage failure.
std::string UsageError(const Parsed &parsed) {
    // Sits in the helper so that a test comparing the text of a refusal also holds it to be a
    // usage failure. A command line that was read has no failure to look at, hence the condition.
    if (!parsed) EXPECT_TRUE(parsed.failure().usage);
    return tavixlist::test::WhyRefused(parsed);
}

// One required and one optional name, so one or two positional arguments pass, none is too few and
// a third is too many.
constexpr PositionalArgument kPositionals[] = {
    {.name = "LIST"},
    {.name = "NAME", .optional = true, .help = "only NAME"},
};

// The second field names the option's value, and an empty one means that it takes none. The true
// on --no-min makes the usage join it to the option before it, as [--min V | --no-min], so these
// two must stay neighbours in this order.
constexpr CommandOption kOptions[] = {
    {"--json", "", "print one JSON document instead"},
    {"--min", "V",
     "the lowest compatible version, included: dotted A.B.C.D or packed hexadecimal; written as 16 upper-case "
     "hexadecimal digits, whatever the form it was given in"},
    {"--no-min", "", "no lower bound", true},
    {"--quiet", ""},  // no help: left out of the help
};

// The missing text is the whole message when LIST is absent, while the takes text begins the
// message about an argument too many.
constexpr Command kRow = {
    .name = "edit",
    .summary = "a command for the tests",
    .positionals = kPositionals,
    .options = kOptions,
    .missing = "no LIST given",
    .takes = "one LIST and at most one NAME",
    .about = "Edits a list.\n",
    .notes = "Exit status: 0 done.\n",
};

// Gives each argument the same text in both of its forms, so a test can compare either with a
// plain literal.
std::vector<Argument> Arguments(std::initializer_list<const char *> texts) {
    std::vector<Argument> arguments;
    for (const char *text : texts) arguments.push_back({text, text});
    return arguments;
}

// The arguments read against kRow.
Parsed Read(std::initializer_list<const char *> texts) { return ReadCommandLine(kRow, Arguments(texts)); }

TEST(CommandLine, OptionsStandAnywhereInEitherForm) {
    // One option stands before LIST and one between LIST and NAME. Neither takes up a position:
    // LIST is still 0 and NAME 1.
    const Parsed parsed = Read({"--min=1.2.3.4", "a.list", "--json", "A.exe"});
    ASSERT_TRUE(parsed) << UsageError(parsed);
    // An ASSERT, because the lines below index the arguments and would read past the end if fewer
    // were there.
    ASSERT_EQ(parsed->positional.size(), 2u);
    EXPECT_EQ(parsed->positional[0].text, "a.list");
    EXPECT_EQ(parsed->Positional(1)->text, "A.exe");
    // Asking for a position past the last argument gives a null pointer, so an absent optional
    // NAME can be asked for without checking the count first.
    EXPECT_EQ(parsed->Positional(2), nullptr);
    EXPECT_TRUE(parsed->Has("--json"));
    EXPECT_FALSE(parsed->Has("--no-min"));
    ASSERT_NE(parsed->Find("--min"), nullptr);
    EXPECT_EQ(parsed->Find("--min")->text, "1.2.3.4");
    EXPECT_EQ(parsed->Find("--min")->native, "1.2.3.4");  // the native form cut at the same place

    // In the form without an equals sign, --min takes the next argument whatever it looks like.
    // That uses --json up as a value, so it is not also counted as an option.
    const Parsed spaced = Read({"a.list", "--min", "--json"});
    ASSERT_TRUE(spaced) << UsageError(spaced);
    EXPECT_EQ(spaced->Find("--min")->text, "--json");  // a value may start with a dash
    EXPECT_FALSE(spaced->Has("--json"));
}

TEST(CommandLine, DashesAfterTheEndOfOptionsAreNames) {
    // The bare -- ends the options and is not itself counted: two positional arguments remain, and
    // --help among them asks for no help.
    const Parsed parsed = Read({"--json", "--", "-dash.list", "--help"});
    ASSERT_TRUE(parsed) << UsageError(parsed);
    EXPECT_FALSE(parsed->help);
    ASSERT_EQ(parsed->positional.size(), 2u);
    EXPECT_EQ(parsed->positional[0].text, "-dash.list");
    EXPECT_EQ(parsed->positional[1].text, "--help");

    const Parsed single = Read({"-"});
    ASSERT_TRUE(single) << UsageError(single);
    EXPECT_EQ(single->positional[0].text, "-");  // standard input's name, no option
}

TEST(CommandLine, HelpIsAskedBeforeAnythingIsCounted) {
    // The first list lacks LIST and the last has a name too many; both would be refused if the
    // count were checked before help. Only the first spells out its type, since a bare braced list
    // gives auto nothing to deduce from.
    for (const auto texts : {std::initializer_list<const char *>{"--help"}, {"-h"}, {"a", "b", "c", "-h"}}) {
        const Parsed parsed = Read(texts);
        ASSERT_TRUE(parsed) << UsageError(parsed);
        EXPECT_TRUE(parsed->help);
    }
}

// The error is the whole message, compared for equality. The list of texts does not own its array,
// which lives as long as the case only when written inside the case's own braces; don't assign a
// list to it later.
struct RefusedCase {
    std::initializer_list<const char *> texts;
    const char *error;
};

// An unknown option is named without its value, so --yaml=1 is reported as --yaml. Both forms of
// --min count as the same option when looking for a repeat.
const RefusedCase kRefused[] = {
    {{}, "no LIST given"},
    {{"--json"}, "no LIST given"},
    {{"a", "b", "c:\\d"}, "one LIST and at most one NAME: \"c:\\d\" is one too many"},
    {{"a", "b", "c", "d"}, "one LIST and at most one NAME: \"c\" is one too many"},  // the first one too many
    {{"a", "--yaml"}, "unknown option \"--yaml\""},
    {{"a", "--yaml=1"}, "unknown option \"--yaml\""},
    {{"a", "-j"}, "unknown option \"-j\""},
    {{"a", "--json=yes"}, "option --json takes no value"},
    {{"a", "--min"}, "option --min needs a value"},
    {{"a", "--json", "--json"}, "option --json is given twice"},
    {{"a", "--min=1", "--min", "2"}, "option --min is given twice"},
};

TEST(CommandLine, EachRefusalNamesWhatWasRefused) {
    for (const RefusedCase &c : kRefused) {
        const Parsed parsed = ReadCommandLine(kRow, Arguments(c.texts));
        EXPECT_FALSE(parsed) << c.error;
        EXPECT_EQ(UsageError(parsed), c.error);
    }
}

TEST(CommandLine, WhatATooManyMessageTakesFromTheRow) {
    // "give " and what it takes, when the row names no message of its own.
    constexpr PositionalArgument kTwo[] = {{.name = "OLD"}, {.name = "NEW"}};
    // Not constexpr, as the takes text is replaced further down. Both names are required here, so
    // one argument is too few and the third of three is the one too many.
    Command row = {.name = "diff", .positionals = kTwo, .takes = "two lists, OLD and NEW"};
    const Parsed one = ReadCommandLine(row, Arguments({"a"}));
    EXPECT_FALSE(one);
    EXPECT_EQ(UsageError(one), "give two lists, OLD and NEW");
    // "{}" places the quoted argument in the message itself.
    row.takes = "extra argument {}: give one COMMAND";
    const Parsed three = ReadCommandLine(row, Arguments({"a", "b", "c"}));
    EXPECT_FALSE(three);
    EXPECT_EQ(UsageError(three), "extra argument \"c\": give one COMMAND");
}

// A row whose names must not be empty: to Windows an empty path joined to a
// name is the root of the current drive.
constexpr PositionalArgument kNamed[] = {
    {.name = "FOLDER", .nonempty = true},
    {.name = "NAME", .optional = true, .nonempty = true},
};
constexpr CommandOption kNamedOptions[] = {
    {.name = "--list", .value = "FILE", .nonempty = true},
    {.name = "--note", .value = "TEXT"},  // may be empty
};
constexpr Command kNamedRow = {.name = "scan", .positionals = kNamed, .options = kNamedOptions, .takes = "a FOLDER"};

TEST(CommandLine, AnEmptyNameIsRefusedWhereTheRowSaysSo) {
    // A positional argument is named by its name alone, an option by its name and its value's
    // name. An empty value is refused alike in both forms of --list.
    const RefusedCase refused[] = {
        {{""}, "refused FOLDER \"\": an empty name"},
        {{"", "--list", ""}, "refused FOLDER \"\": an empty name"},  // the first one refused
        {{"f", ""}, "refused NAME \"\": an empty name"},
        {{"f", "--list", ""}, "refused --list FILE \"\": an empty name"},
        {{"f", "--list="}, "refused --list FILE \"\": an empty name"},
    };
    for (const RefusedCase &c : refused) {
        const Parsed parsed = ReadCommandLine(kNamedRow, Arguments(c.texts));
        EXPECT_FALSE(parsed) << c.error;
        EXPECT_EQ(UsageError(parsed), c.error);
    }
    const Parsed empty_note = ReadCommandLine(kNamedRow, Arguments({"f", "n", "--note="}));
    EXPECT_TRUE(empty_note) << UsageError(empty_note);
    const Parsed help = ReadCommandLine(kNamedRow, Arguments({"", "--help"}));  // help is given all the same
    ASSERT_TRUE(help) << UsageError(help);
    EXPECT_TRUE(help->help);
    // Counted first: a missing argument is told before an empty one.
    const Parsed none = ReadCommandLine(kNamedRow, Arguments({}));
    EXPECT_FALSE(none);
    EXPECT_EQ(UsageError(none), "give a FOLDER");
}

TEST(CommandHelp, UsageFromTheRow) {
    // --quiet has no help text but still shows in the usage; only the column of arguments in the
    // help leaves it out.
    EXPECT_EQ(tavixlist::UsageOf(kRow), "edit LIST [NAME] [--json] [--min V | --no-min] [--quiet]");
    EXPECT_EQ(tavixlist::UsageOf(Command{.name = "version"}), "version");
}

TEST(CommandHelp, ArgumentsInAColumnWrappedAtTheWidth) {
    // The help texts start at column 12: two spaces, the eight characters of --no-min, the longest
    // entry, and two more spaces. Wrapped lines are indented by the same 12.
    const std::string help = tavixlist::HelpOf(kRow);
    EXPECT_TRUE(
        help.starts_with("usage: tavixlist edit LIST [NAME] [--json] [--min V | --no-min] [--quiet]\n"
                         "\n"
                         "Edits a list.\n"
                         "\n"
                         "  NAME      only NAME\n"
                         "  --json    print one JSON document instead\n"
                         "  --min V   the lowest compatible version, included: dotted A.B.C.D or packed\n"
                         "            hexadecimal; written as 16 upper-case hexadecimal digits, whatever\n"
                         "            the form it was given in\n"
                         "  --no-min  no lower bound\n"
                         "\n"
                         "Exit status: 0 done.\n"))
        << help;
    // The two spaces matter: the usage line holds --quiet too, but followed by a bracket, so this
    // finds only an entry in the column.
    EXPECT_EQ(help.find("--quiet  "), std::string::npos) << help;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(CommandHelp, ALineFillsTheWidthAndNoMore) {
    // The 7 is two spaces of indent, three characters of --x and two spaces of gap. That leaves 73
    // for the text, and 73 letters end exactly at column 80.
    const std::string fills(80 - 7, 'a');  // after "  --x  "
    // 72 letters, a space and a b make 74, one more than fits, so the b has to go to the next
    // line.
    const std::string almost = std::string(80 - 7 - 1, 'a') + " b";
    const CommandOption full[] = {{"--x", "", fills}};
    const CommandOption over[] = {{"--x", "", almost}};
    EXPECT_NE(tavixlist::HelpOf(Command{.name = "t", .options = full}).find("\n  --x  " + fills + "\n"),
              std::string::npos);
    // The line end is expected right after the last a, so the space at the break must be dropped
    // rather than left trailing.
    EXPECT_NE(tavixlist::HelpOf(Command{.name = "t", .options = over})
                  .find("\n  --x  " + std::string(80 - 7 - 1, 'a') + "\n       b\n"),
              std::string::npos);
}

}  // namespace
