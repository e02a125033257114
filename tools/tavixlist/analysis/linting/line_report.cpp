/*
 * Caps the findings of one line at kShown, errors before warnings, unless show_all_ is set. Counts
 * tallies a finding and tells whether it can still be shown, Hold keeps its message, and Finish
 * moves the kept ones to findings_ and sums up the rest.
 */
#include "linting/line_report.h"

#include <algorithm>

namespace tavixlist {

LineReport::Shown LineReport::ShownOf(size_t errors, size_t warnings) const {
    if (show_all_) return {errors, warnings};
    const size_t shown_errors = std::min(errors, kShown);
    // Warnings get only the room that errors leave: were kShown 3, 2 errors and 4 warnings would
    // give {2, 1}.
    return {shown_errors, std::min(warnings, kShown - shown_errors)};
}

bool LineReport::Counts(Severity severity) {
    if (severity == Severity::kError) {
        ++seen_errors_;
        return seen_errors_ == ShownOf(seen_errors_, 0).errors;
    }
    ++seen_warnings_;
    // Later errors only shrink this room: a warning refused here could never be shown, one
    // accepted may still be dropped by Finish.
    return seen_warnings_ == ShownOf(seen_errors_, seen_warnings_).warnings;
}

void LineReport::Hold(Severity severity, Rule rule, std::string message) {
    (severity == Severity::kError ? errors_ : warnings_)
        .push_back(MakeFinding(number_, severity, rule, std::move(message), text_));
}

void LineReport::Finish() {
    const Shown shown = ShownOf(seen_errors_, seen_warnings_);
    // Needs a Hold for each finding that Counts accepted, or the index runs past the end.
    for (size_t i = 0; i < shown.errors; ++i) findings_.push_back(std::move(errors_[i]));
    for (size_t i = 0; i < shown.warnings; ++i) findings_.push_back(std::move(warnings_[i]));
    const size_t hidden_errors = seen_errors_ - shown.errors;
    const size_t hidden_warnings = seen_warnings_ - shown.warnings;
    const size_t hidden = hidden_errors + hidden_warnings;
    if (hidden == 0) return;
    Finding more = MakeFinding(number_, hidden_errors > 0 ? Severity::kError : Severity::kWarning, Rule::kMoreFindings,
                               std::to_string(hidden) + " more findings in this line are not shown (" +
                                   std::to_string(hidden_errors) + (hidden_errors == 1 ? " error, " : " errors, ") +
                                   std::to_string(hidden_warnings) + (hidden_warnings == 1 ? " warning" : " warnings") +
                                   "); --all shows them",
                               text_);
    more.hidden_errors = hidden_errors;
    more.hidden_warnings = hidden_warnings;
    findings_.push_back(std::move(more));
}

}  // namespace tavixlist
