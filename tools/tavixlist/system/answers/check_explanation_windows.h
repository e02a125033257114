// Why the library answers as it does: the library's own decision runs again,
// with its own steps (the version and name of the application, the list beside
// the loaded library, the reading of the bounds), and what each step saw is
// kept for the report.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "check/decision.h"

namespace tavixlist {

using Reason = tavix::Reason;

enum class VersionOrigin {
    kRead,          // no version given: read from the file
    kGiven,         // given and used as it stands
    kGivenReadsIt,  // given as all ones, which asks for the version to be read
};

struct Explanation {
    bool compatible = true;
    Reason reason = Reason::kNoName;
    VersionOrigin origin = VersionOrigin::kRead;
    uint64_t version = 0;                // the version judged or read; all ones when the file gives none
    std::optional<std::string> name;     // UTF-8, once formed
    std::optional<std::wstring> list;    // the list's path, once located
    std::string list_problem;            // why there is no list
    size_t line_number = 0;              // the deciding line, when listed
    std::string line_text;               // its text as the library reads it
    std::optional<std::string> lowest;   // "MinVersion" of the deciding line, when present
    std::optional<std::string> highest;  // "MaxVersion" of the deciding line, when present
};

// The check for `path` with `version` (all ones: read it from the file), as
// the library loaded at `library` makes it. `version_given` tells whether the
// version came from the command line.
Explanation ExplainCheck(const std::wstring &path, uint64_t version, bool version_given, HMODULE library);

}  // namespace tavixlist
