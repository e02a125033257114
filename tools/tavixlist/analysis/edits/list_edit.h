// Edits of a list that change only what they must: the bound values of one
// name's deciding line, a line appended for a name not yet listed, or the
// lines of one name taken out. Every other byte of the file stays as it was,
// line ends, bytes the library never reads and a missing final line end
// included.
#pragma once

#include <array>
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
    // The new list: the list's bytes before `cut_begin`, `inserted`, and its
    // bytes from `cut_end` on. Only the pieces are kept, so that a large list
    // is not copied whole; they are written as they are.
    size_t cut_begin = 0;
    size_t cut_end = 0;
    std::string inserted;
    bool appended = false;  // the name was not listed: a line was added
    size_t line = 0;        // the line changed or added
    std::string before;     // its text before, when changed
    std::string after;      // its text after

    // The pieces of the new list, in `list`'s bytes and this edit's.
    std::array<std::string_view, 3> Pieces(const ListModel &list) const;
    std::string Bytes(const ListModel &list) const;
};

// `list` with the bounds of `name` set: in its deciding line, the first
// "MinVersion" (or "MaxVersion") value replaced, or the pair added at the end
// of the line's text; for kRemove every such pair of the line taken out, so
// that no later one takes over. A name that is not listed gets a line of its
// own after the last line the library reads, in the list's own line ends.
// Bounds are written as 16 upper-case hexadecimal digits.
SetEdit SetBounds(const ListModel &list, std::string_view name, const BoundEdit &lowest, const BoundEdit &highest);

// The model of the list that `edit` of `list` writes, as far as its lines
// `lines` go (in order, counted from 1, the edit's line among them): those
// lines read as the library reads them in the new list, with their names,
// and every other line empty, which is what lint's rules need to judge them.
// It gets the room of `list`'s lines, which `list` then has no more; its
// bytes stay, for the edit's pieces. For a line appended, the new list must
// read the name in that line with the bounds asked for, and nowhere before
// it; anything else is a fault of the edit, and std::logic_error is thrown.
ListModel EditedLines(ListModel &list, const SetEdit &edit, std::string_view name, const BoundEdit &lowest,
                      const BoundEdit &highest, const std::vector<size_t> &lines);

struct RemoveEdit {
    std::vector<size_t> lines;  // the lines taken out, in order; none when the name is not listed

    // The pieces of `list`'s bytes that the new list keeps.
    std::vector<std::string_view> Pieces(const ListModel &list) const;
    std::string Bytes(const ListModel &list) const;
};

// `list` without every line whose "ExeName" is `name`. The lines around the
// ones taken out are read again as they stand in the new list: they must
// read as before, and none of them by `name`; anything else is a fault of
// the edit, and std::logic_error is thrown.
RemoveEdit RemoveName(const ListModel &list, std::string_view name);

}  // namespace tavixlist
