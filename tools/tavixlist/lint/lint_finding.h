// One thing that lint reports about a line of the list, or about the list
// as a whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavixlist {

// An error is a line that the library skips or reads otherwise than it is
// written, so that the answers differ from what the line says; a warning is
// a line that is read as written but that is surely not what was meant, or
// whose mistake does not change any answer.
enum class Severity { kWarning, kError };

struct Finding {
    size_t line;  // counted from 1; every line feed ends a line; 0 for the list as a whole
    Severity severity;
    std::string rule;     // a short fixed name, for scripts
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
Finding MakeFinding(size_t line, Severity severity, const char *rule, std::string message, std::string_view text);

inline const char *SeverityName(Severity severity) { return severity == Severity::kError ? "error" : "warning"; }

}  // namespace tavixlist
