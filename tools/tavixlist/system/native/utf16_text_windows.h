// Converting between the platform's UTF-16 and the tool's UTF-8, and the
// platform's words for an error.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tavixlist {

// An unpaired surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::wstring_view utf16);
// A byte that is not part of well-formed UTF-8 becomes U+FFFD.
std::wstring Utf16FromUtf8(std::string_view utf8);

// The system's message for an error code such as GetLastError gives, in one
// line, with the code.
std::string SystemErrorText(DWORD code);

}  // namespace tavixlist
