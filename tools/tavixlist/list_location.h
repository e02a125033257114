// Where a loaded TavixVersions.dll looks for its list: the same path that the
// library builds from its own file's path, under the same limits.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace tavixlist {

// The list's full path, or nothing when the library finds no list path: its
// own path fills the whole room of 260 characters, has no folder at position
// 3 or later (a library in the root of a drive), or leaves no room for the
// list's name.
std::optional<std::wstring> ListPathOfLibrary(HMODULE library);

}  // namespace tavixlist
