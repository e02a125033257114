#include "lint/name_rules.h"

#include "check/compatible_range.h"
#include "lint/bound_rules.h"
#include "model/list_model.h"
#include "names/name_flaws.h"
#include "text/ascii_text.h"
#include "text/text_display.h"

namespace tavixlist {

void NameRules::Check(size_t number, std::string_view name, const BlacklistEntry &entry, LineReport &report) {
    for (NameFlaw &flaw : NameFlawsOf(name)) {
        if (flaw.rule) report.Add(flaw.severity, *flaw.rule, std::move(flaw.words));
    }
    // The model gives each name its deciding line: the only one the check reads.
    const ListName *deciding = list_.Find(name);
    if (deciding != nullptr && deciding->line != number) {
        // A later line for the same name is never read by the check. When
        // its range differs, the list says a range that never takes effect:
        // an error. A duplicate, whose bounds give the same answers however
        // they are written, changes no answer: a warning.
        const bool same_answers = tavix::CompatibleRangeOf(&entry).SameAnswers(deciding->range);
        const bool same_values = BoundsOf(*list_.Line(deciding->line).entry) == BoundsOf(entry);
        report.Add(same_answers ? Severity::kWarning : Severity::kError, Rule::kShadowed,
                   "shadowed by line " + std::to_string(deciding->line) + ", which has the same \"ExeName\" " +
                       QuotedExcerpt(name) + ": the check never reads this line" +
                       (same_values    ? std::string(" (a duplicate: its bounds read the same)")
                        : same_answers ? std::string(" (a duplicate: its bounds differ in text but give the same "
                                                     "answers)")
                                       : std::string(", and its bounds differ")));
        return;
    }
    std::string folded(name);
    for (char &c : folded) c = LowerAscii(c);
    const auto [other, new_name] = folded_names_.try_emplace(std::move(folded), number);
    if (!new_name) {
        const size_t other_line = other->second;
        report.Add(Severity::kWarning, Rule::kNameCase,
                   "the \"ExeName\" " + QuotedExcerpt(name) + " differs from the one of line " +
                       std::to_string(other_line) +
                       " only in letter case: the library matches names byte for byte, so a host that "
                       "gives the path in another case finds another line, or none");
    }
}

}  // namespace tavixlist
