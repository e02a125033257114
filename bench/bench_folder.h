// A fresh folder under the Windows temp path that holds a copy of the library
// and the list beside it, removed again with everything in it.
#pragma once

#include <string>

struct BenchFolder {
    std::wstring path;      // ends in a backslash
    std::wstring library;   // the copy of TavixVersions.dll
    std::wstring list;      // IncompatibleApps.list beside the copy
};

// The library beside this program's own executable.
std::wstring LibraryBesideProgram();

// Creates the folder and copies `library` into it, unless `library` is empty.
// False, with a message on stderr, when either fails; what was created is then
// removed already.
bool BenchFolder_Create(BenchFolder &folder, const std::wstring &library);

// Removes the list, the library copy and the folder; the library must be
// unloaded first.
void BenchFolder_Remove(BenchFolder &folder);
