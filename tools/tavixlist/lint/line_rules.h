// The rules that lint applies to each line of the list, judged with the
// core's own grammar (tavix::ParseEntry) and bound reading
// (ParseVersionText), so that lint sees each line as the library does. Each
// family of rules has its file: line ends, keys, the name, the bounds; this
// one decides which apply to a line, and caps what a line reports.
#pragma once

#include <cstddef>
#include <string_view>

#include "lint/lint_finding.h"
#include "lint/name_rules.h"

namespace tavixlist {

class LineReport;

class LineRules {
public:
    // `show_all`: every finding of a line, not only the first 16.
    explicit LineRules(bool show_all = false) : show_all_(show_all) {}

    // `text` is the line as the library reads it (up to its first NUL byte, no
    // line end); `has_nul` tells whether a NUL byte cut it there. Lines must
    // come in order: a line is compared with the lines before it.
    void Check(size_t number, std::string_view text, bool has_nul, Findings &findings);

private:
    void CheckLine(size_t number, std::string_view text, bool has_nul, LineReport &report);

    bool show_all_;
    NameRules names_;
};

}  // namespace tavixlist
