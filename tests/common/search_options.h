// The search's options as the tests pick them: a width from a flag that says
// whether to scan thirty-two bytes at once, and lines always counted.
#pragma once

#include <cstddef>

#include "list/list_search.h"

namespace tavix::test {

inline ScanWidth WidthOf(bool wide) { return wide ? ScanWidth::k32Bytes : ScanWidth::k16Bytes; }

inline SearchOptions CountingSearch(size_t max_line = kMaxLineLength, bool wide = false,
                                    LineEnds ends = LineEnds::kLf) {
    SearchOptions options;
    options.max_line = max_line;
    options.count_lines = true;
    options.width = WidthOf(wide);
    options.ends = ends;
    return options;
}

}  // namespace tavix::test
