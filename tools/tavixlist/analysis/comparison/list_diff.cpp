#include "comparison/list_diff.h"

#include <algorithm>

#include "names/formed_name.h"

namespace tavixlist {
namespace {

// Every version, as the check answers for a name that is not listed.
tavix::CompatibleRange RangeOf(const ListName *name) { return name == nullptr ? tavix::CompatibleRange{} : name->range(); }

void AddDiff(std::string_view name, const ListModel &old_list, const ListModel &new_list,
             std::vector<NameDiff> &diffs) {
    // A line for a name that is never asked about changes no answer.
    if (!NeverFormedProblem(name).empty()) return;
    NameDiff diff;
    diff.name = name;
    diff.old_name = old_list.Find(name);
    diff.new_name = new_list.Find(name);
    const tavix::CompatibleRange old_range = RangeOf(diff.old_name);
    const tavix::CompatibleRange new_range = RangeOf(diff.new_name);
    diff.now_incompatible = VersionsLeaving(old_range, new_range);
    diff.now_compatible = VersionsLeaving(new_range, old_range);
    if (diff.now_incompatible.empty() && diff.now_compatible.empty()) return;
    diff.change = diff.old_name == nullptr        ? NameChange::kAdded
                  : diff.new_name == nullptr      ? NameChange::kRemoved
                  : diff.now_incompatible.empty() ? NameChange::kWidened
                  : diff.now_compatible.empty()   ? NameChange::kNarrowed
                                                  : NameChange::kChanged;
    diffs.push_back(std::move(diff));
}

}  // namespace

std::vector<VersionSpan> VersionsLeaving(const tavix::CompatibleRange &a, const tavix::CompatibleRange &b) {
    std::vector<VersionSpan> spans;
    if (a.empty) return spans;
    if (b.empty) return {{a.lowest, a.highest}};
    // a minus b: the part of a below b, and the part above it.
    if (a.lowest < b.lowest) spans.push_back({a.lowest, std::min(a.highest, b.lowest - 1)});
    if (a.highest > b.highest) spans.push_back({std::max(a.lowest, b.highest + 1), a.highest});
    return spans;
}

std::vector<NameDiff> DiffLists(const ListModel &old_list, const ListModel &new_list) {
    std::vector<NameDiff> diffs;
    for (const ListName &name : old_list.names) AddDiff(name.name, old_list, new_list, diffs);
    for (const ListName &name : new_list.names) {
        if (old_list.Find(name.name) == nullptr) AddDiff(name.name, old_list, new_list, diffs);
    }
    return diffs;
}

const char *ChangeWord(NameChange change) {
    switch (change) {
        case NameChange::kAdded: return "added";
        case NameChange::kRemoved: return "removed";
        case NameChange::kWidened: return "widened";
        case NameChange::kNarrowed: return "narrowed";
        case NameChange::kChanged: return "changed";
    }
    return "changed";
}

}  // namespace tavixlist
