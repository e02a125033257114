// The cases of a list's tests: one a line, "NAME VERSION compatible" or
// "NAME VERSION incompatible"; "#" starts a comment line, empty lines are
// allowed. NAME may hold spaces: VERSION and the answer are the line's last
// two words, and white space around NAME is no part of it. A NAME in double
// quotes is taken as it stands between them, white space at its edges and a
// leading "#" included, each "" in it standing for one ". A UTF-8 byte-order
// mark at the start of the file is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "failure/expected.h"

namespace tavixlist {

struct ListCase {
    size_t line = 0;  // in the cases file, from 1
    std::string name;
    uint64_t version = 0;
    bool compatible = true;  // the answer expected
};

// The cases of a cases file; a failure at the first line that is no case,
// naming it.
Expected<std::vector<ListCase>> ParseCases(std::string_view text);

}  // namespace tavixlist
