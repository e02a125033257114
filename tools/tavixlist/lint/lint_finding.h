// One thing that lint reports about a line of the list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavixlist {

// An error is a line that the library skips or reads otherwise than it is
// written, so that the answers differ from what the line says; a warning is
// a line that is read as written but that is surely not what was meant, or
// whose mistake does not change any answer.
enum class Severity { kWarning, kError };

struct Finding {
    size_t line;          // counted from 1; every line feed ends a line
    Severity severity;
    std::string rule;     // a short fixed name, for scripts
    std::string message;  // for people; bytes of the list in it are shown escaped
    std::string text;     // the line as the library reads it: up to a NUL byte, without its line end
};

using Findings = std::vector<Finding>;

inline const char *SeverityName(Severity severity) { return severity == Severity::kError ? "error" : "warning"; }

}  // namespace tavixlist
