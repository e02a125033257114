// The names the list is written in: its file name, its separator and the
// three keys the check reads.
#pragma once

namespace tavix {

// The list's file name, in the folder that holds the library's own file.
inline constexpr wchar_t kListFileName[] = L"IncompatibleApps.list";

// Separates the fields of a line: key, value, key, value, ...
inline constexpr char kSeparator = ';';

inline constexpr char kExeNameKey[] = "ExeName";
inline constexpr char kMinVersionKey[] = "MinVersion";
inline constexpr char kMaxVersionKey[] = "MaxVersion";

}  // namespace tavix
