// A fresh temporary folder (the tests' TempFolder) that holds a copy of the
// library and the list beside it, removed again with everything in it.
#pragma once

#include <string>

#include "temp_folder.h"

// The library beside this program's own executable.
std::wstring LibraryBesideProgram();

class BenchFolder {
public:
    // Creates the folder and copies `library` into it, unless `library` is
    // empty; ready() is false, with a message on stderr, when either fails.
    explicit BenchFolder(const std::wstring &library);

    bool ready() const { return ready_; }
    const std::wstring &library() const { return library_; }  // the copy of TavixVersions.dll
    const std::wstring &list() const { return list_; }        // IncompatibleApps.list beside the copy

private:
    // Removed at destruction: the library copy must be unloaded by then.
    tavix::test::TempFolder folder_;
    std::wstring library_;
    std::wstring list_;
    bool ready_ = false;
};
