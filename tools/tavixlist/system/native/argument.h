// One command-line argument: its text in UTF-8 for parsing and messages, and
// the platform's own form for opening files and for the library.
#pragma once

#include <string>

namespace tavixlist {

#ifdef _WIN32
using NativePath = std::wstring;  // exactly as the command line gave it
#else
using NativePath = std::string;
#endif

struct Argument {
    std::string text;
    NativePath native;
};

// A path in UTF-8, for messages.
std::string PathText(const NativePath &path);

}  // namespace tavixlist
