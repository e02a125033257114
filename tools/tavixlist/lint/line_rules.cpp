#include "lint/line_rules.h"

#include <algorithm>
#include <new>
#include <string>

#include "TavixVersions.h"
#include "base/owned.h"
#include "lint/bound_rules.h"
#include "lint/key_rules.h"
#include "lint/line_end_rules.h"
#include "lint/line_report.h"
#include "list/entry.h"
#include "list/list_names.h"
#include "text/ascii_text.h"

namespace tavixlist {

void LineRules::Check(size_t number, std::string_view text, bool has_nul, Findings &findings) {
    LineReport report(number, text, show_all_, findings);
    CheckLine(number, text, has_nul, report);
    report.Finish();
}

void LineRules::CheckLine(size_t number, std::string_view text, bool has_nul, LineReport &report) {
    CheckNul(has_nul, report);
    if (text.empty()) return;  // an empty line is skipped, as it should be
    const std::string line(text);
    tavix::OwnedEntry entry(tavix::ParseEntry(line.c_str()));
    if (CheckCarriageReturns(text, entry.get(), report)) {
        // The library still finds this one line by its "ExeName": the later
        // lines for that name are never read.
        const char *name = entry ? tavix::FindValue(entry.get(), tavix::kExeNameKey) : nullptr;
        if (name != nullptr) names_.Decides(number, name, BoundsOf(*entry));
        return;
    }
    // A line of white space alone is skipped as an empty line is: nothing is lost.
    if (!entry && Trimmed(text).empty()) return;
    if (!entry) {
        const size_t fields = static_cast<size_t>(std::count(text.begin(), text.end(), tavix::kSeparator)) + 1;
        if (fields % 2 == 0) throw std::bad_alloc();  // an even count is an entry unless memory ran out
        report.Add(Severity::kError, Rule::kOddFields,
                   fields == 1 ? std::string("no \";\" in the line: it is no entry and the library skips it "
                                             "(the list has no comments)")
                               : "odd number of fields (" + std::to_string(fields) +
                                     "): the line is no entry and the library skips it");
        return;
    }

    CheckKeys(*entry, report);
    const char *name = tavix::FindValue(entry.get(), tavix::kExeNameKey);
    if (name == nullptr) {
        report.Add(Severity::kWarning, Rule::kNoExeName, "no \"ExeName\" key: the check never finds this line");
    } else {
        names_.Check(number, name, BoundsOf(*entry), report);
    }
    CheckBounds(*entry, report);
}

}  // namespace tavixlist
