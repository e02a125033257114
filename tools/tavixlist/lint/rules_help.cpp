/*
 * Builds the help text for the lint rules from the AllRules table, with errors under one heading
 * and warnings under another. LintRulesHelp measures the longest rule name first and hands the
 * resulting column to AppendRule, so the descriptions in both sections line up. AppendRule then
 * breaks each description at its spaces.
 */
#include "lint/rules_help.h"

#include <algorithm>
#include <string_view>

#include "lint/lint_rules.h"

namespace tavixlist {
namespace {

constexpr size_t kWidth = 80;

// "  name   description", the description wrapped at kWidth under its first line.
void AppendRule(std::string &out, std::string_view name, std::string_view description, size_t column) {
    std::string line = "  " + std::string(name);
    // `column` must be at least the name's length plus 2, or this unsigned subtraction wraps
    // round.
    line.append(column - line.size(), ' ');
    bool first_word = true;
    while (!description.empty()) {
        const size_t end = std::min(description.find(' '), description.size());
        const std::string_view word = description.substr(0, end);
        description.remove_prefix(std::min(end + 1, description.size()));
        // The 1 is the joining space: after 74 characters a word of 5 still fits (80), one of 6
        // moves down.
        if (!first_word && line.size() + 1 + word.size() > kWidth) {
            out += line + "\n";
            line.assign(column, ' ');
            first_word = true;
        }
        if (!first_word) line += ' ';
        line += word;
        first_word = false;
    }
    out += line + "\n";
}

}  // namespace

std::string LintRulesHelp() {
    size_t widest = 0;
    for (const RuleInfo &rule : AllRules()) widest = std::max(widest, rule.name.size());
    const size_t column = 2 + widest + 2;
    std::string out;
    for (const Severity severity : {Severity::kError, Severity::kWarning}) {
        out += severity == Severity::kError ? "errors (the answers differ from what the line says):\n"
                                            : "warnings (read as written, but surely not meant, or changing no "
                                              "answer):\n";
        for (const RuleInfo &rule : AllRules()) {
            if (rule.severity == severity) {
                AppendRule(out, rule.name, rule.description, column);
            } else if (!rule.otherwise.empty()) {
                // A rule with an `otherwise` text appears under both headings, here with that
                // text.
                AppendRule(out, rule.name, rule.otherwise, column);
            }
        }
    }
    out += "Empty lines, and lines of white space alone, are fine.\n";
    return out;
}

}  // namespace tavixlist
