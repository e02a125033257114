// Lines of the list that nearly name an application, for a check that did
// not find it: the name in another letter case or with white space around
// it, under a misspelt key or one with a byte-order mark before it, in a line
// that the library skips, or after the byte 0x1A that ends its reading. And
// for a check that found it, the later lines for the same name, which the
// library never reads. They explain the answer; they never change it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavixlist {

struct ListLineNote {
    size_t line;       // counted from 1 by line feeds, as the library counts
    std::string text;  // the line's raw bytes, without its line end
    std::string why;   // what keeps the library from taking it
};

struct NearMisses {
    std::vector<ListLineNote> lines;  // the first few, in the order of the list
    size_t more = 0;                  // how many more there are
};

class ListModel;

// The lines of `list` near `name`; `deciding_line` is the line that names
// `name` for the library, or 0 when none does.
NearMisses FindNearMisses(const ListModel &list, std::string_view name, size_t deciding_line);

}  // namespace tavixlist
