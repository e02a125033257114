#include "linting/name_rules.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "check/compatible_range.h"
#include "linting/bound_rules.h"
#include "linting/line_end_rules.h"
#include "list_model/list_model.h"
#include "names/name_flaws.h"
#include "text/ascii_text.h"
#include "text/text_display.h"

namespace tavixlist {

NameRules::NameRules(const ListModel &list, bool every_line)
    : list_(list), every_line_(every_line), hashes_(every_line ? list.names.size() : 0), firsts_(list) {}

std::vector<size_t> NameRules::LinesToJudgeAgain() {
    // The names whose lines the name rules judge: a deciding line of bare
    // CRs has no rule but its own (CheckCarriageReturns).
    twins_ = FoldedTwinsOf(list_, hashes_, [&](uint32_t place) {
        return !JoinsMeantLines(list_.Text(list_.names[place].line));
    });
    std::vector<size_t> lines;
    lines.reserve(twins_.size());
    for (const FoldedTwin &twin : twins_) lines.push_back(list_.names[twin.place].line);
    return lines;
}

void NameRules::Check(size_t number, std::string_view name, const LinePairs &entry, LineReport &report) {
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
        const LineBounds bounds = BoundsOf(entry);
        const bool same_answers =
            tavix::CompatibleRangeOf(bounds.lowest, bounds.highest).SameAnswers(deciding->range());
        const auto value_of = [](const std::optional<ListBound> &bound) {
            return bound ? std::optional(bound->value()) : std::nullopt;
        };
        const bool same_values =
            LineBounds{value_of(deciding->lowest()), value_of(deciding->highest())} == bounds;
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
    std::optional<uint32_t> other;
    if (!every_line_) {
        other = firsts_.FindOrAdd(place);
    } else {
        hashes_.Record(place, name);
        const auto twin = std::lower_bound(twins_.begin(), twins_.end(), place,
                                           [](const FoldedTwin &held, uint32_t sought) { return held.place < sought; });
        if (twin != twins_.end() && twin->place == place) other = twin->earlier;
    }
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
