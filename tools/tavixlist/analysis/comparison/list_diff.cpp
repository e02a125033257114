#include "comparison/list_diff.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <thread>

#include "names/formed_name.h"
#include "parallel/run_tasks.h"

namespace tavixlist {
namespace {

// Every version, as the check answers for a name that is not listed.
tavix::CompatibleRange RangeOf(const ListName *name) { return name == nullptr ? tavix::CompatibleRange{} : name->range(); }

// Both a bound the line does not have, or both the same text.
bool SameText(std::string_view a, std::string_view b) {
    return (a.data() == nullptr) == (b.data() == nullptr) && a == b;
}

// The name as `old_name` and `new_name` list it, each null where a list
// does not have it.
void AddDiff(std::string_view name, const ListName *old_name, const ListName *new_name,
             std::vector<NameDiff> &diffs) {
    // A line for a name that is never asked about changes no answer.
    if (!NeverFormedProblem(name).empty()) return;
    NameDiff diff;
    diff.name = name;
    diff.old_name = old_name;
    diff.new_name = new_name;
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

// The old list's names from `begin` to `end`: their changes into `diffs`,
// and for each new name one finds, its place marked in `in_old`. A name
// stands once in a list, and is found by its exact bytes: the new name that
// an old one finds is found by no other, so parts mark places of their own.
void DiffPart(const ListModel &old_list, const ListModel &new_list, size_t begin, size_t end,
              std::vector<uint8_t> &in_old, std::vector<NameDiff> &diffs) {
    const std::vector<ListName> &old_names = old_list.names, &new_names = new_list.names;
    // A new list mostly keeps the old one's order: the name after the last
    // one found is tried before the index, which is far larger than the
    // caches. Where the order breaks, the index is asked kAhead names ahead.
    constexpr size_t kAhead = 16;
    size_t next = 0;
    bool in_step = true;
    for (size_t i = begin; i < end; ++i) {
        const ListName &old_name = old_names[i];
        if (!in_step && i + kAhead < end) new_list.Prefetch(old_names[i + kAhead].name());
        in_step = next < new_names.size() && new_names[next].name() == old_name.name();
        const ListName *found = in_step ? &new_names[next] : new_list.Find(old_name.name());
        if (found == nullptr) {
            AddDiff(old_name.name(), &old_name, nullptr, diffs);
            continue;
        }
        next = static_cast<size_t>(found - new_names.data());
        in_old[next++] = 1;
        // The same bounds, byte for byte, give the same answers: no version is read.
        if (SameText(old_name.lowest_text(), found->lowest_text()) &&
            SameText(old_name.highest_text(), found->highest_text()))
            continue;
        AddDiff(old_name.name(), &old_name, found, diffs);
    }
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
    const std::vector<ListName> &old_names = old_list.names, &new_names = new_list.names;
    // A large list's names are compared in parts, each on a thread of its
    // own where one starts, and the parts' changes told in their order.
    constexpr size_t kPartFrom = size_t{1} << 18;
    constexpr size_t kMostParts = 4;
    const size_t parts =
        old_names.size() < kPartFrom ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostParts);
    std::vector<uint8_t> in_old(new_names.size());
    std::vector<std::vector<NameDiff>> found(parts);
    const auto part = [&](size_t number) {
        DiffPart(old_list, new_list, old_names.size() * number / parts, old_names.size() * (number + 1) / parts,
                 in_old, found[number]);
    };
    RunTasks(parts, parts, part);
    std::vector<NameDiff> diffs = std::move(found[0]);
    for (size_t number = 1; number < parts; ++number) {
        diffs.insert(diffs.end(), std::make_move_iterator(found[number].begin()),
                     std::make_move_iterator(found[number].end()));
    }
    // A new name that no old one found is not in the old list.
    for (size_t i = 0; i < new_names.size(); ++i) {
        if (in_old[i] == 0) AddDiff(new_names[i].name(), nullptr, &new_names[i], diffs);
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
