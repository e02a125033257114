// The rules for a line's "ExeName": its value (NameFlawsOf), the deciding
// line of the same name in the list model, by which the check never reads a
// later one, and the lines before it with a name that differs only in
// letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "linting/folded_names.h"
#include "linting/line_pairs.h"
#include "linting/line_report.h"

namespace tavixlist {

class ListModel;

class NameRules {
public:
    // The names of the lines of `list`, which must outlive the rules.
    // With `every_line`, every line will be judged, in any order and from
    // any thread: its name's hash in lower case is kept, and once all are
    // judged, LinesToJudgeAgain finds the names that differ from an earlier
    // one only in letter case, whose lines are judged again. Without it,
    // lines come in order, and a line's name is compared with those of the
    // lines judged before it.
    explicit NameRules(const ListModel &list, bool every_line = true);

    // Line `number`, whose entry is `entry`, names `name`.
    void Check(size_t number, std::string_view name, const LinePairs &entry, LineReport &report);

    // With every_line, once every line is judged: the lines, in order, whose
    // name differs from an earlier one only in letter case, which a second
    // judgement tells. Throws std::bad_alloc when memory runs out.
    std::vector<size_t> LinesToJudgeAgain();

private:
    const ListModel &list_;
    bool every_line_;
    FoldedHashes hashes_;            // with every_line_, until LinesToJudgeAgain
    std::vector<FoldedTwin> twins_;  // with every_line_, from LinesToJudgeAgain on
    FoldedFirsts firsts_;            // without it: the names of the lines judged so far
};

}  // namespace tavixlist
