// The rules for a line's "ExeName": its value (NameFlawsOf), and the lines
// before it with the same name, by which the check never reads it, or with
// a name that differs only in letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lint/bound_rules.h"
#include "lint/line_report.h"

namespace tavixlist {

class NameRules {
public:
    // Line `number` names `name` and has `bounds`. Lines must come in order:
    // a line is compared with the lines before it.
    void Check(size_t number, std::string_view name, const LineBounds &bounds, LineReport &report);

    // Line `number` is the one the check finds by `name`, though no rule of
    // a name applies to it: later lines for `name` are shadowed by it.
    void Decides(size_t number, std::string_view name, const LineBounds &bounds);

private:
    struct FirstLine {
        size_t number;
        LineBounds bounds;
    };
    // The first line for each "ExeName" value: the only one the check reads.
    std::unordered_map<std::string, FirstLine> first_lines_;
    // The first line for each "ExeName" value in lower case.
    std::unordered_map<std::string, size_t> folded_names_;
};

}  // namespace tavixlist
