// The rules for the keys of a line: a key meant to be one of the list's own
// but not spelt so, and a key that stands again, whose later values the
// library never reads.
#pragma once

#include "linting/line_pairs.h"
#include "linting/line_report.h"

namespace tavixlist {

void CheckKeys(const LinePairs &entry, LineReport &report);

}  // namespace tavixlist
