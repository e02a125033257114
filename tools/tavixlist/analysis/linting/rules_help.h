// The rules part of "tavixlist lint --help", made from the table of rules.
#pragma once

#include <string>

namespace tavixlist {

// Every rule under "errors" or "warnings", a rule whose findings can be
// either under both, each with its description wrapped to the help's width.
std::string LintRulesHelp();

}  // namespace tavixlist
