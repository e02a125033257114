// Deciding the cases of a list's tests with the library's own decision, over
// the list as the library receives it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cases/case_file.h"
#include "check/decision.h"
#include "list_model/list_model.h"

namespace tavixlist {

struct CaseResult {
    bool compatible = true;  // the library's answer
    tavix::Reason reason = tavix::Reason::kNotListed;
    size_t list_line = 0;  // the deciding line, 0 when not listed
    std::optional<std::string> lowest;
    std::optional<std::string> highest;
};

// What the library answers for `one` with `list` beside it.
CaseResult DecideCase(const ListModel &list, const ListCase &one);

}  // namespace tavixlist
