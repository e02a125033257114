// One thing that lint reports about a line of the list, or about the list
// as a whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "rule_table/lint_rules.h"

namespace tavixlist {

struct Finding {
    size_t line;  // counted from 1; every line feed ends a line; 0 for the list as a whole
    Severity severity;
    Rule rule;
    std::string message;  // for people; bytes of the list in it are shown escaped, long ones cut
    std::string text;     // the start of the line as the library reads it (up to a NUL byte, without its
                          // line end): all of it, or its first few hundred bytes when it is longer
    size_t length = 0;    // the length of that whole line in bytes
    // For "more-findings", which stands for the findings of its line that are
    // not shown: how many of each.
    size_t hidden_errors = 0;
    size_t hidden_warnings = 0;
};

using Findings = std::vector<Finding>;

// A finding about the line `text`, which keeps only an excerpt of it.
Finding MakeFinding(size_t line, Severity severity, Rule rule, std::string message, std::string_view text);

}  // namespace tavixlist
