// The explanation of a check as text for people.
#pragma once

#include <optional>
#include <string>

#include "answers/check_explanation_windows.h"
#include "near_misses/near_misses.h"

namespace tavixlist {

struct CheckSubject {
    std::string path;                      // the executable, as given
    std::optional<std::string> list_file;  // --list, as given
    bool file_exists = true;
    std::wstring list_path;  // where the loaded library reads its list; empty when nowhere
};

// answer:, reason:, file:, version:, name:, list:, line N:, MinVersion:,
// MaxVersion:, one per line, as far as the check went; then the lines that
// nearly name the application ("near miss:") or that are never read for it
// ("not read:").
std::string CheckReportText(const CheckSubject &subject, const Explanation &explanation, const NearMisses &nearby);

}  // namespace tavixlist
