/*
 * Builds the rules help by walking the rule table once for errors and once for warnings, each
 * group under its heading from RulesOfSeverity.
 */
#include "linting/rules_help.h"

#include <algorithm>
#include <string_view>

#include "text/help_entry.h"

namespace tavixlist {

std::string_view RulesOfSeverity(Severity severity) {
    return severity == Severity::kError ? "errors (the answers differ from what the line says)"
                                        : "warnings (read as written, but surely not meant, or changing no answer)";
}

std::string LintRulesHelp() {
    size_t widest = 0;
    for (const RuleInfo &rule : AllRules()) widest = std::max(widest, rule.name.size());
    // Measured over the whole table, so both groups share one column: a longest name of 14 bytes
    // gives 18.
    const size_t column = 2 + widest + 2;
    std::string out;
    for (const Severity severity : {Severity::kError, Severity::kWarning}) {
        out += std::string(RulesOfSeverity(severity)) + ":\n";
        for (const RuleInfo &rule : AllRules()) {
            if (rule.severity == severity) {
                AppendHelpEntry(out, rule.name, rule.description, column);
            } else if (!rule.otherwise.empty()) {
                // Reached only in the pass for the severity that is not the rule's own; an empty
                // `otherwise` keeps it out.
                AppendHelpEntry(out, rule.name, rule.otherwise, column);
            }
        }
    }
    out += std::string(kRulesAllowBlankLines) + "\n";
    return out;
}

}  // namespace tavixlist
