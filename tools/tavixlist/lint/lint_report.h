// The findings of lint as text for people and as one JSON document for
// pipelines.
#pragma once

#include <string>
#include <string_view>

#include "lint/list_lint.h"

namespace tavixlist {

// "FILE:LINE: error: message [rule]" for each finding, then a summary line.
std::string LintReportText(std::string_view file, const LintResult &result);

// {"file", "lines", "errors", "warnings", "findings": [{"line", "severity",
// "rule", "message", "text", "text_hex"}]}; text_hex holds the exact bytes of
// the line, which "text" shows with U+FFFD for bytes that are not UTF-8.
std::string LintReportJson(std::string_view file, const LintResult &result);

}  // namespace tavixlist
