#include "names/name_refusal.h"

#include <algorithm>

#include "names/formed_name.h"
#include "names/name_flaws.h"

namespace tavixlist {

NameRefusal RefusalOf(std::string_view name) {
    // What no line can hold as it is: nothing at all, the separator, which
    // would end the value, and control bytes, among them the line feed and
    // the 0x1A that would end its line or the list.
    if (name.empty()) return {"an empty name", false};
    const std::vector<NameFlaw> flaws = NameFlawsOf(name);
    const auto is = [&](NameFlawKind kind) {
        return std::any_of(flaws.begin(), flaws.end(), [kind](const NameFlaw &flaw) { return flaw.kind == kind; });
    };
    if (is(NameFlawKind::kSeparator)) return {"a name with the list's separator ;", false};
    if (std::any_of(name.begin(), name.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x20 || byte == 0x7F;
        })) {
        return {"a name with a control byte", false};
    }

    // What lint calls an error in the line written, worded as lint reports
    // it, its rule's name after it; a name the library never forms says so first.
    NameRefusal refusal{NeverFormedProblem(name), true};
    for (const NameFlaw &flaw : flaws) {
        if (flaw.severity != Severity::kError || !flaw.rule) continue;
        if (!refusal.why.empty()) refusal.why += "; ";
        refusal.why += flaw.words + " [" + std::string(RuleName(*flaw.rule)) + "]";
    }
    return refusal.why.empty() ? NameRefusal{} : refusal;
}

}  // namespace tavixlist
