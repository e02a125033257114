// Lint of a whole list file: its lines as the library reads them, each judged
// by the line rules, and what the file as a whole does to the library's
// reading (a byte-order mark, UTF-16, a byte 0x1A that ends it early, no
// entries at all, a size of 2 GiB or more).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "lint/lint_finding.h"

namespace tavixlist {

struct LintResult {
    Findings findings;  // in the order of the lines, those about the list as a whole first
    size_t lines = 0;   // lines that the library reads, empty ones included, up to a byte 0x1A
    size_t errors = 0;  // every error, also those not shown
    size_t warnings = 0;
};

struct LintOptions {
    bool show_all = false;  // every finding of a line, not only the first 16
};

class ListModel;

// Reads `raw`, a regular file opened in binary mode, to its end into the list
// model, unless it is too large for a list, and lints that. False on a read
// error or a line too long for the library (then `failure` says which).
bool LintList(std::FILE *raw, LintResult &result, std::string &failure, const LintOptions &options = {});

// The lint of a list already read.
LintResult LintModel(const ListModel &list, const LintOptions &options = {});

}  // namespace tavixlist
