// The rules that lint applies to each line of the list model, judged with
// the core's own grammar (the line's entry, parsed anew) and bound reading
// (ParseVersionText), so that lint sees each line as the library does. Each
// family of rules has its file: line ends, keys, the name, the bounds; this
// one decides which apply to a line, and caps what a line reports.
#pragma once

#include <cstddef>
#include <string_view>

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
    // every finding of a line, not only the first 16. `every_line`: most of
    // the list's lines will be judged, and room for all its names is made at once.
    explicit LineRules(const ListModel &list, bool show_all = false, bool every_line = true)
        : list_(list), show_all_(show_all), names_(list, every_line) {}

    // One line of the list, as the library reads it. Lines must come in
    // order: a line is compared with the lines before it.
    void Check(const ListLine &line, Findings &findings);

    // A hint for a line that Check will judge soon: the look-ups of its name
    // in tables far larger than the caches start now. It changes nothing.
    void Prefetch(const ListLine &line) const { names_.Prefetch(line); }

private:
    void CheckLine(const ListLine &line, std::string_view text, LineReport &report);

    const ListModel &list_;
    bool show_all_;
    NameRules names_;
    LineEntry entry_;  // the entry of the line being judged
};

}  // namespace tavixlist
