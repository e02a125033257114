// Edits of a list that change only what they must: the bound values of one
// name's deciding line, a line appended for a name not yet listed, or the
// lines of one name taken out. Every other byte of the file stays as it was,
// line ends, bytes the library never reads and a missing final line end
// included.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "list_model/list_model.h"

namespace tavixlist {

struct BoundEdit {
    enum Kind { kKeep, kSet, kRemove };
    Kind kind = kKeep;
    uint64_t value = 0;  // for kSet
};

struct SetEdit {
    std::string bytes;     // the whole new list
    bool appended = false;  // the name was not listed: a line was added
    size_t line = 0;        // the line changed or added
    std::string before;     // its text before, when changed
    std::string after;      // its text after
};

// `list` with the bounds of `name` set: in its deciding line, the first
// "MinVersion" (or "MaxVersion") value replaced, or the pair added at the end
// of the line's text; for kRemove every such pair of the line taken out, so
// that no later one takes over. A name that is not listed gets a line of its
// own after the last line the library reads, in the list's own line ends.
// Bounds are written as 16 upper-case hexadecimal digits.
SetEdit SetBounds(const ListModel &list, std::string_view name, const BoundEdit &lowest, const BoundEdit &highest);

struct RemoveEdit {
    std::string bytes;
    std::vector<size_t> lines;  // the lines taken out, in order; none when the name is not listed
};

// `list` without every line whose "ExeName" is `name`.
RemoveEdit RemoveName(const ListModel &list, std::string_view name);

}  // namespace tavixlist
