// tavixlist(1): the man page, made from the command rows and lint's table of
// rules as the tool's --help is made, so that the two never tell apart.
#pragma once

#include <string>

namespace tavixlist {

// The whole page in roff, for man(7): the synopsis of every command, each
// command's help, lint's rules, the exit statuses.
std::string ManPage();

}  // namespace tavixlist
