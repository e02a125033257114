// The findings of lint as text for people, as one JSON document for
// pipelines, and as SARIF for code-scanning services.
#pragma once

#include <string>
#include <string_view>

#include "linting/list_lint.h"

namespace tavixlist {

// "FILE:LINE: error: message [rule]" for each finding ("FILE: ..." for the
// list as a whole), then a summary line.
std::string LintReportText(std::string_view file, const LintResult &result);

// {"schema_version", "tool": {"name", "version"}, "file", "lines", "errors",
// "warnings", "findings": [{"line", "severity", "rule", "message", "text",
// "text_hex", "length", "truncated"}]}. "text" and "text_hex" hold the start
// of the line (at most a few hundred bytes), "text" with U+FFFD for bytes that
// are not UTF-8 and "text_hex" exact; "length" is the whole line's length and
// "truncated" tells whether the text is only its start. Line 0 is the list as
// a whole.
std::string LintReportJson(std::string_view file, const LintResult &result);

// The same document for a list that could not be read: {"schema_version",
// "tool", "file", "error"}.
std::string LintErrorJson(std::string_view file, std::string_view error);

// SARIF 2.1.0: one run of the tool, one result per finding with its rule,
// level, message and line (line 1 for the list as a whole).
std::string LintReportSarif(std::string_view file, const LintResult &result);

// The SARIF log for a list that could not be read: one run whose invocation
// did not succeed, with `error`, and no results.
std::string LintErrorSarif(std::string_view error);

}  // namespace tavixlist
