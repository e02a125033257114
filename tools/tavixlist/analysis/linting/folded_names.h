// Which names of a list differ from an earlier one only in ASCII letter case,
// found without a table of every name: most large lists have no such pair,
// and a table of millions of names costs more memory than the rest of lint.
// A hash of each name in lower case (4 bytes a name, for a moment), taken as
// the lines are judged and then sorted into buckets, finds the few names that
// share theirs with another; only those are compared, in a table of their
// own, in the order of the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/owned.h"
#include "list_model/id_table.h"

namespace tavixlist {

class ListModel;

// The first name of each letter-case spelling, as names are added in order.
class FoldedFirsts {
public:
    explicit FoldedFirsts(const ListModel &list) : list_(list) {}
    void Reserve(size_t count) { table_.Reserve(count); }
    // The earlier name (a place in list.names) that `place` differs from
    // only in letter case; when there is none, `place` is added and nothing
    // is given. Throws std::bad_alloc when memory runs out.
    std::optional<uint32_t> FindOrAdd(uint32_t place);

private:
    const ListModel &list_;
    IdTable table_;  // each spelling's first name, by the hash of the name in lower case
};

// The hash of each name in lower case, by its place in list.names, taken
// where a name is read anyway; only for a list of many names: the names of a
// small one are all compared.
class FoldedHashes {
public:
    // For `names` names: none are kept for a few.
    explicit FoldedHashes(size_t names);
    // The name at `place`; each place once, from any thread.
    void Record(uint32_t place, std::string_view name);

private:
    friend std::vector<struct FoldedTwin> FoldedTwinsOf(const ListModel &, FoldedHashes &,
                                                        const std::function<bool(uint32_t)> &);
    // 0 for a name not recorded. From calloc: the system gives its pages
    // zeroed, and the threads that record the names touch them first, not
    // one thread that clears them all before.
    tavix::OwnedBlock<uint32_t> hashes_;
    size_t count_ = 0;
};

struct FoldedTwin {
    uint32_t place;    // a place in list.names
    uint32_t earlier;  // the first earlier place whose name differs from it only in letter case
};

// Every name that `counts` accepts and that differs only in letter case from
// an earlier one that it accepts too, in the order of the names, with the
// first such one: what FoldedFirsts gives, name after name, for those names.
// `hashes` must hold every name that `counts` accepts; they are released.
// Throws std::bad_alloc when memory runs out.
std::vector<FoldedTwin> FoldedTwinsOf(const ListModel &list, FoldedHashes &hashes,
                                      const std::function<bool(uint32_t)> &counts);

}  // namespace tavixlist
