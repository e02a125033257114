#include "linting/name_rules.h"

#include <stdexcept>

#include "check/compatible_range.h"
#include "linting/bound_rules.h"
#include "list_model/list_model.h"
#include "names/name_flaws.h"
#include "text/ascii_text.h"
#include "text/text_display.h"

namespace tavixlist {

// Room for every name at once, so that the table never grows while a large list is judged.
NameRules::NameRules(const ListModel &list, bool every_line) : list_(list) {
    if (every_line) folded_names_.Reserve(list.names.size());
}

void NameRules::Prefetch(const ListLine &line) const {
    // Only a deciding line's name is looked up.
    const ListName *name = list_.NameOf(line);
    if (name != nullptr && name->line == line.number) folded_names_.Prefetch(HashBytes(name->name(), LowerAscii));
}

void NameRules::Check(size_t number, std::string_view name, const BlacklistEntry &entry, LineReport &report) {
    for (NameFlaw &flaw : NameFlawsOf(name)) {
        if (flaw.rule) report.Add(flaw.severity, *flaw.rule, std::move(flaw.words));
    }
    // The model gives each name its deciding line: the only one the check reads.
    const ListName *deciding = list_.NameOf(list_.Line(number));
    if (deciding != nullptr && deciding->line != number) {
        // A later line for the same name is never read by the check. When
        // its range differs, the list says a range that never takes effect:
        // an error. A duplicate, whose bounds give the same answers however
        // they are written, changes no answer: a warning.
        const bool same_answers = tavix::CompatibleRangeOf(&entry).SameAnswers(deciding->range());
        const auto value_of = [](const std::optional<ListBound> &bound) {
            return bound ? std::optional(bound->value()) : std::nullopt;
        };
        const bool same_values =
            LineBounds{value_of(deciding->lowest()), value_of(deciding->highest())} == BoundsOf(entry);
        report.Add(same_answers ? Severity::kWarning : Severity::kError, Rule::kShadowed,
                   "shadowed by line " + std::to_string(deciding->line) + ", which has the same \"ExeName\" " +
                       QuotedExcerpt(name) + ": the check never reads this line" +
                       (same_values    ? std::string(" (a duplicate: its bounds read the same)")
                        : same_answers ? std::string(" (a duplicate: its bounds differ in text but give the same "
                                                     "answers)")
                                       : std::string(", and its bounds differ")));
        return;
    }
    // Every line's name is one of the model's: the table holds their places.
    if (deciding == nullptr) throw std::logic_error("a line's \"ExeName\" is not in the list model");
    const auto place = static_cast<uint32_t>(deciding - list_.names.data());
    const std::optional<uint32_t> other =
        folded_names_.FindOrAdd(
            HashBytes(name, LowerAscii), place,
            [&](uint32_t earlier) { return EqualIgnoringAsciiCase(list_.names[earlier].name(), name); });
    if (other) {
        const size_t other_line = list_.names[*other].line;
        report.Add(Severity::kWarning, Rule::kNameCase,
                   "the \"ExeName\" " + QuotedExcerpt(name) + " differs from the one of line " +
                       std::to_string(other_line) +
                       " only in letter case: the library matches names byte for byte, so a host that "
                       "gives the path in another case finds another line, or none");
    }
}

}  // namespace tavixlist
