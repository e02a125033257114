// Help text laid out in columns, for a command's help and for lint's table
// of rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavixlist {

// "  LABEL   help", the help wrapped at the help's width of 80 columns, each
// further line starting at `column` under the first: an argument's entry, or
// one of lint's rules.
void AppendHelpEntry(std::string &out, std::string_view label, std::string_view help, size_t column);

}  // namespace tavixlist
