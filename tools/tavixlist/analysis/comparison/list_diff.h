// What a new list changes in the library's answers: for each name, the
// versions whose answer differs between the two lists. Text that changes no
// answer (an order, a shadowed line, a line the library skips, a line for a
// name the library never forms) is no change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/compatible_range.h"
#include "list_model/list_model.h"

namespace tavixlist {

// Versions from `from` to `to`, both included.
struct VersionSpan {
    uint64_t from = 0;
    uint64_t to = 0;
    bool operator==(const VersionSpan &) const = default;
};

// The versions compatible under `a` and not under `b`, in increasing order.
std::vector<VersionSpan> VersionsLeaving(const tavix::CompatibleRange &a, const tavix::CompatibleRange &b);

enum class NameChange {
    kAdded,     // listed in the new list only
    kRemoved,   // listed in the old list only
    kWidened,   // versions become compatible, none incompatible
    kNarrowed,  // versions become incompatible, none compatible
    kChanged,   // both
};

struct NameDiff {
    std::string name;
    const ListName *old_name = nullptr;  // null: not listed
    const ListName *new_name = nullptr;
    NameChange change = NameChange::kChanged;
    std::vector<VersionSpan> now_incompatible;
    std::vector<VersionSpan> now_compatible;
};

// The names whose answers differ for some version, in the order of the old
// list's deciding lines, then the new list's.
std::vector<NameDiff> DiffLists(const ListModel &old_list, const ListModel &new_list);

// "added", "removed", "widened", "narrowed", "changed".
const char *ChangeWord(NameChange change);

}  // namespace tavixlist
