// Where the tool writes: UTF-8 text to standard output and standard error.
// On a Windows console the text is shown as Unicode whatever the code page.
#pragma once

#include <string_view>

namespace tavixlist {

void WriteOut(std::string_view utf8);
void WriteErr(std::string_view utf8);

}  // namespace tavixlist
