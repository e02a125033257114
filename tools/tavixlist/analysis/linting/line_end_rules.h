// The rules for where the library ends a line and its text: a NUL byte cuts
// the text short, and a carriage return that is not before a line feed ends
// no line at all.
#pragma once

#include <string_view>

#include "linting/line_report.h"

namespace tavixlist {

// `has_nul`: a NUL byte cut the line's text.
void CheckNul(bool has_nul, LineReport &report);

// The carriage returns left in `text` (the line as the library reads it;
// `name` is the "ExeName" it reads from it, or null). True when they join
// lines that were meant to be several (JoinsMeantLines): then the line's one
// finding says which entries are lost, and the other rules of a line do not
// apply to it.
bool CheckCarriageReturns(std::string_view text, const std::string_view *name, LineReport &report);

// Whether the bare CRs of `text` join lines that were meant to be several.
bool JoinsMeantLines(std::string_view text);

}  // namespace tavixlist
