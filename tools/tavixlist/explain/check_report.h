// The explanation of a check as text for people.
#pragma once

#include <optional>
#include <string>

#include "explain/check_explanation.h"

namespace tavixlist {

struct CheckSubject {
    std::string path;                      // the executable, as given
    std::optional<std::string> list_file;  // --list, as given
    bool file_exists = true;
};

// answer:, reason:, file:, name:, version:, list:, line N:, MinVersion:,
// MaxVersion:, one per line, as far as the check went.
std::string CheckReportText(const CheckSubject &subject, const Explanation &explanation);

}  // namespace tavixlist
