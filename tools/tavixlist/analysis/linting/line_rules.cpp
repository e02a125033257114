#include "linting/line_rules.h"

#include <algorithm>
#include <string>

#include "TavixVersions.h"
#include "linting/bound_rules.h"
#include "linting/key_rules.h"
#include "linting/line_end_rules.h"
#include "linting/line_report.h"
#include "list/list_names.h"
#include "list_model/list_model.h"
#include "text/ascii_text.h"

namespace tavixlist {

void LineRules::Check(const ListLine &line, LinePairs &pairs, Findings &findings) {
    const std::string_view text = list_.Text(line);
    LineReport report(line.number, text, show_all_, findings);
    CheckLine(line, text, pairs, report);
    report.Finish();
}

void LineRules::CheckLine(const ListLine &line, std::string_view text, LinePairs &pairs, LineReport &report) {
    CheckNul(line.cut_by_nul, report);
    if (text.empty()) return;  // an empty line is skipped, as it should be
    // The entry is split for this line alone: the model keeps none.
    const bool entry = line.is_entry;
    if (entry) pairs.Read(text);
    const std::string_view *name = entry ? pairs.Find(tavix::kExeNameKey) : nullptr;
    // The library still finds a line of bare CRs by its "ExeName", and the
    // model has it decide for that name, but no other rule applies to it.
    if (CheckCarriageReturns(text, name, report)) return;
    // A line of white space alone is skipped as an empty line is: nothing is lost.
    if (!entry && Trimmed(text).empty()) return;
    if (!entry) {
        const size_t fields = static_cast<size_t>(std::count(text.begin(), text.end(), tavix::kSeparator)) + 1;
        report.Add(Severity::kError, Rule::kOddFields,
                   fields == 1 ? std::string("no \";\" in the line: it is no entry and the library skips it "
                                             "(the list has no comments)")
                               : "odd number of fields (" + std::to_string(fields) +
                                     "): the line is no entry and the library skips it");
        return;
    }

    CheckKeys(pairs, report);
    if (name == nullptr) {
        report.Add(Severity::kWarning, Rule::kNoExeName, "no \"ExeName\" key: the check never finds this line");
    } else {
        names_.Check(line.number, *name, pairs, report);
    }
    CheckBounds(pairs, report);
}

}  // namespace tavixlist
