// Lint of a whole list file: its lines as the library reads them, each judged
// by the line rules, and what the file as a whole does to the library's
// reading (a byte-order mark, UTF-16, a byte 0x1A that ends it early, no
// entries at all, a size of 2 GiB or more).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "linting/lint_finding.h"

namespace tavixlist {

struct LintResult {
    Findings findings;  // in the order of the lines, those about the list as a whole first
    size_t lines = 0;   // lines that the library reads, empty ones included, up to a byte 0x1A
    size_t errors = 0;  // every error, also those not shown
    size_t warnings = 0;
};

struct LintOptions {
    bool show_all = false;  // every finding of a line, not only the first 16
    // With lines (in order, counted from 1), only those lines are held to the
    // line rules, and of the others only those with a CR in their text (the
    // lines of bare-cr-lines): what an edit of those lines needs to know,
    // without the cost of judging every line of a large list.
    const std::vector<size_t> *lines = nullptr;
};

class ListModel;

// The lint of a list already read; of one too large to be read, its size.
LintResult LintModel(const ListModel &list, const LintOptions &options = {});

}  // namespace tavixlist
