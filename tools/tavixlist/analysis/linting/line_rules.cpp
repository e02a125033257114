#include "linting/line_rules.h"

#include <algorithm>
#include <string>

#include "TavixVersions.h"
#include "linting/bound_rules.h"
#include "linting/key_rules.h"
#include "linting/line_end_rules.h"
#include "linting/line_report.h"
#include "list/entry.h"
#include "list/list_names.h"
#include "list_model/list_model.h"
#include "text/ascii_text.h"

namespace tavixlist {

void LineRules::Check(const ListLine &line, Findings &findings) {
    const std::string_view text = list_.Text(line);
    LineReport report(line.number, text, show_all_, findings);
    CheckLine(line, text, report);
    report.Finish();
}

void LineRules::CheckLine(const ListLine &line, std::string_view text, LineReport &report) {
    CheckNul(line.cut_by_nul, report);
    if (text.empty()) return;  // an empty line is skipped, as it should be
    // The entry is parsed for this line alone: the model keeps none.
    const BlacklistEntry *entry = entry_.Of(list_, line);
    // The library still finds a line of bare CRs by its "ExeName", and the
    // model has it decide for that name, but no other rule applies to it.
    if (CheckCarriageReturns(text, entry, report)) return;
    // A line of white space alone is skipped as an empty line is: nothing is lost.
    if (entry == nullptr && Trimmed(text).empty()) return;
    if (entry == nullptr) {
        const size_t fields = static_cast<size_t>(std::count(text.begin(), text.end(), tavix::kSeparator)) + 1;
        report.Add(Severity::kError, Rule::kOddFields,
                   fields == 1 ? std::string("no \";\" in the line: it is no entry and the library skips it "
                                             "(the list has no comments)")
                               : "odd number of fields (" + std::to_string(fields) +
                                     "): the line is no entry and the library skips it");
        return;
    }

    CheckKeys(*entry, report);
    const char *name = tavix::FindValue(entry, tavix::kExeNameKey);
    if (name == nullptr) {
        report.Add(Severity::kWarning, Rule::kNoExeName, "no \"ExeName\" key: the check never finds this line");
    } else {
        names_.Check(line.number, name, *entry, report);
    }
    CheckBounds(*entry, report);
}

}  // namespace tavixlist
