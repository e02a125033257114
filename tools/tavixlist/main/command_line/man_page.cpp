#include "command_line/man_page.h"

#include <string_view>

#include "command_line/command_help.h"
#include "command_line/tool.h"
#include "json/tool_identity.h"
#include "linting/rules_help.h"
#include "rule_table/lint_rules.h"

namespace tavixlist {
namespace {

// Text as roff reads it: a backslash and a minus sign escaped (so that
// options stay hyphens that can be copied), and a line that would begin
// with a control character kept as text.
std::string Roff(std::string_view text) {
    std::string out;
    bool line_start = true;
    for (const char c : text) {
        if (line_start && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
        line_start = c == '\n';
    }
    return out;
}

// Help prose, wrapped for the terminal: its lines as they are, which roff
// fills again, and an empty line as a new paragraph.
std::string Prose(std::string_view prose) {
    std::string out;
    while (!prose.empty()) {
        const size_t end = prose.find('\n');
        const std::string_view line = prose.substr(0, end);
        prose.remove_prefix(end == std::string_view::npos ? prose.size() : end + 1);
        out += line.empty() ? std::string(".PP\n") : Roff(line) + "\n";
    }
    return out;
}

// A tagged paragraph: the label in bold, the text indented under it.
std::string Entry(std::string_view label, std::string_view text) {
    return ".TP\n\\fB" + Roff(label) + "\\fR\n" + Roff(text) + "\n";
}

std::string CommandSection(const Command &command) {
    std::string out = ".SS " + Roff(UsageOf(command)) + "\n" + Roff(command.summary) + ".\n.PP\n" + Prose(command.about);
    // lint's rules have a section of their own below.
    if (command.details != nullptr) out += ".PP\nThe rules are listed under LINT RULES.\n";
    for (const PositionalArgument &positional : command.positionals) {
        if (!positional.help.empty()) out += Entry(positional.name, positional.help);
    }
    for (const CommandOption &option : command.options) {
        if (option.help.empty()) continue;
        out += Entry(option.takes_value() ? std::string(option.name) + " " + std::string(option.value)
                                          : std::string(option.name),
                     option.help);
    }
    if (!command.notes.empty()) out += ".PP\n" + Prose(command.notes);
    if (command.needs_windows && !kWindowsNote.empty()) out += ".PP\nNeeds Windows: this build prints its help.\n";
    return out;
}

}  // namespace

std::string ManPage() {
    std::string page =
        ".\\\" tavixlist(1), made by the build from the tool's command rows and lint's\n"
        ".\\\" table of rules (tools/tavixlist/main/command_line/man_page.cpp).\n";
    page += ".TH TAVIXLIST 1 \"\" \"" + Roff(std::string(kToolName) + " " + kToolVersion) + "\" \"TavixVersions\"\n";
    // Words whole and lines unjustified, so that options and names can be
    // found and copied as they are written.
    page += ".nh\n.ad l\n";
    page += ".SH NAME\ntavixlist \\- explain what TavixVersions.dll answers, and keep its IncompatibleApps.list\n";
    page += ".SH SYNOPSIS\n.nf\n";
    for (const Command *command : ToolCommands()) page += "\\fBtavixlist\\fR " + Roff(UsageOf(*command)) + "\n";
    page += ".fi\n.SH DESCRIPTION\n" + Prose(kToolPurpose);
    page += ".PP\n\\fBtavixlist\\fR \\fICOMMAND\\fR \\fB\\-\\-help\\fR prints the part of this page on COMMAND.\n";
    page += ".SH COMMANDS\n";
    for (const Command *command : ToolCommands()) page += CommandSection(*command);
    page += ".SH LINT RULES\n";
    for (const Severity severity : {Severity::kError, Severity::kWarning}) {
        page += ".PP\n" + Roff(RulesOfSeverity(severity)) + ":\n";
        for (const RuleInfo &rule : AllRules()) {
            if (rule.severity == severity) {
                page += Entry(rule.name, rule.description);
            } else if (!rule.otherwise.empty()) {
                page += Entry(rule.name, rule.otherwise);
            }
        }
    }
    page += ".PP\n" + Roff(kRulesAllowBlankLines) + "\n";
    page += ".SH EXIT STATUS\n" + Prose(kToolExitStatuses.substr(kToolExitStatuses.find(':') + 2));
    if (!kWindowsNote.empty()) page += ".SH THIS BUILD\n" + Prose(kWindowsNote.substr(1));
    page +=
        ".SH FILES\n"
        ".TP\n\\fIIncompatibleApps.list\\fR\n"
        "The list, read from the folder of TavixVersions.dll and from nowhere else.\n";
    return page;
}

}  // namespace tavixlist
