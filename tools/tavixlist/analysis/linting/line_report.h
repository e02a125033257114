// The findings of one line, capped: past a few of each severity the rest
// are only counted, in one "more-findings" finding, so that a line that
// repeats a key thousands of times costs a few findings, not thousands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "linting/lint_finding.h"

namespace tavixlist {

class LineReport {
public:
    static constexpr size_t kShown = 16;

    // `show_all`: every finding of the line, not only the first kShown.
    LineReport(size_t number, std::string_view text, bool show_all, Findings &findings)
        : number_(number), text_(text), show_all_(show_all), findings_(findings) {}

    // A finding of the line, with its number and an excerpt of its text.
    // `words()` makes its message, only for a finding that may be shown, so
    // that a finding repeated thousands of times costs no message for each.
    template <typename Words>
    void AddMade(Severity severity, Rule rule, Words &&words) {
        if (Counts(severity)) Hold(severity, rule, std::forward<Words>(words)());
    }
    void Add(Severity severity, Rule rule, std::string message) {
        AddMade(severity, rule, [&message] { return std::move(message); });
    }

    // Hands the line's findings over, errors first so that no error is
    // hidden after warnings; past kShown, one finding that counts the rest,
    // as severe as the worst of them.
    void Finish();

private:
    struct Shown {
        size_t errors;
        size_t warnings;
    };
    // Of `errors` and `warnings`, those shown: the first kShown, errors
    // first, or all of them with show_all. The one place of the cap.
    Shown ShownOf(size_t errors, size_t warnings) const;
    // Counts a finding; whether it may yet be shown, which a later finding
    // can only make less likely.
    bool Counts(Severity severity);
    void Hold(Severity severity, Rule rule, std::string message);

    size_t number_;
    std::string_view text_;
    bool show_all_;
    Findings &findings_;
    Findings errors_;  // those that may be shown
    Findings warnings_;
    size_t seen_errors_ = 0;
    size_t seen_warnings_ = 0;
};

}  // namespace tavixlist
