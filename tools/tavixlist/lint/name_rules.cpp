#include "lint/name_rules.h"

#include "names/name_flaws.h"
#include "text/ascii_text.h"
#include "text/text_display.h"

namespace tavixlist {

void NameRules::Decides(size_t number, std::string_view name, const LineBounds &bounds) {
    first_lines_.try_emplace(std::string(name), FirstLine{number, bounds});
}

void NameRules::Check(size_t number, std::string_view name, const LineBounds &bounds, LineReport &report) {
    for (NameFlaw &flaw : NameFlawsOf(name)) {
        if (flaw.rule) report.Add(flaw.severity, *flaw.rule, std::move(flaw.words));
    }
    const auto [first, inserted] = first_lines_.try_emplace(std::string(name), FirstLine{number, bounds});
    if (!inserted) {
        // A later line for the same name is never read by the check. When
        // its bounds differ, the list says a range that never takes
        // effect: an error. A duplicate changes no answer: a warning.
        const bool same = first->second.bounds == bounds;
        report.Add(same ? Severity::kWarning : Severity::kError, Rule::kShadowed,
                   "shadowed by line " + std::to_string(first->second.number) + ", which has the same \"ExeName\" " +
                       QuotedExcerpt(name) + ": the check never reads this line" +
                       (same ? std::string(" (a duplicate: its bounds read the same)")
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
