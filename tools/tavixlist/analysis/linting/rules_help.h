// The rules part of "tavixlist lint --help", made from the table of rules.
#pragma once

#include <string>
#include <string_view>

#include "rule_table/lint_rules.h"

namespace tavixlist {

// What the rules of each severity find, as lint's help heads them:
// "errors (the answers differ from what the line says)".
std::string_view RulesOfSeverity(Severity severity);

// What no rule finds fault with.
inline constexpr std::string_view kRulesAllowBlankLines = "Empty lines, and lines of white space alone, are fine.";

// Every rule under "errors" or "warnings", a rule whose findings can be
// either under both, each with its description wrapped to the help's width.
std::string LintRulesHelp();

}  // namespace tavixlist
