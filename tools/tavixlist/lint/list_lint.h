// Lint of a whole list file: its lines as the library reads them, each judged
// by the line rules, and what the file as a whole does to the library's
// reading (a byte-order mark, a byte 0x1A that ends it early).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "lint/lint_finding.h"

namespace tavixlist {

struct LintResult {
    Findings findings;  // in the order of the lines
    size_t lines = 0;   // lines that the library reads, empty ones included
    size_t errors = 0;
    size_t warnings = 0;
};

// Reads `raw`, opened in binary mode, to its end. False on a read error or a
// line too long for the library (then `failure` says which).
bool LintList(std::FILE *raw, LintResult &result, std::string &failure);

}  // namespace tavixlist
