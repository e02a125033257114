// The findings of one line, capped: past a few of each severity the rest
// are only counted, in one "more-findings" finding, so that a line that
// repeats a key thousands of times costs a few findings, not thousands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "linting/lint_finding.h"

namespace tavixlist {

class LineReport {
public:
    static constexpr size_t kShown = 16;

    // `show_all`: every finding of the line, not only the first kShown.
    LineReport(size_t number, std::string_view text, bool show_all, Findings &findings)
        : number_(number), text_(text), show_all_(show_all), findings_(findings) {}

    // Whether a finding of `severity` would be kept; one that would not is
    // counted here, so that its message need not be made at all.
    bool Keeps(Severity severity);

    // A finding of the line, with its number and an excerpt of its text.
    void Add(Severity severity, Rule rule, std::string message);

    // Hands the line's findings over, errors first so that no error is
    // hidden behind warnings; past kShown, one finding that counts the rest,
    // as severe as the worst of them.
    void Finish();

private:
    size_t number_;
    std::string_view text_;
    bool show_all_;
    Findings &findings_;
    Findings errors_;
    Findings warnings_;
    size_t hidden_errors_ = 0;
    size_t hidden_warnings_ = 0;
};

}  // namespace tavixlist
