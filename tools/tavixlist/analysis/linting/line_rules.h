// The rules that lint applies to each line of the list model, judged with
// the core's own grammar (the line's entry, parsed anew) and bound reading
// (ParseVersionText), so that lint sees each line as the library does. Each
// family of rules has its file: line ends, keys, the name, the bounds; this
// one decides which apply to a line, and caps what a line reports.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "linting/line_pairs.h"
#include "linting/lint_finding.h"
#include "linting/name_rules.h"
#include "list_model/list_model.h"

namespace tavixlist {

class LineReport;
class ListModel;
struct ListLine;

class LineRules {
public:
    // The rules for the lines of `list`, which must outlive them. `show_all`:
    // every finding of a line, not only the first 16. `every_line`: every
    // line will be judged, and Check may be called for stretches of lines
    // on threads of their own (NameRules).
    explicit LineRules(const ListModel &list, bool show_all = false, bool every_line = true)
        : list_(list), show_all_(show_all), names_(list, every_line) {}

    // One line of the list, as the library reads it; `pairs` is a buffer of
    // the caller's for its entry, reused from line to line. Without
    // every_line, lines must come in order: a line is compared with the
    // lines before it.
    void Check(const ListLine &line, LinePairs &pairs, Findings &findings);

    // With every_line, once every line is judged: the lines that must be
    // judged again, in order (NameRules::LinesToJudgeAgain).
    std::vector<size_t> LinesToJudgeAgain() { return names_.LinesToJudgeAgain(); }

private:
    void CheckLine(const ListLine &line, std::string_view text, LinePairs &pairs, LineReport &report);

    const ListModel &list_;
    bool show_all_;
    NameRules names_;
};

}  // namespace tavixlist
