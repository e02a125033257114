// Every program under a folder: the files whose names end in .exe, in every
// subfolder, in the order of their names, for paths of any length.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "failure/expected.h"

namespace tavixlist {

struct WalkVisitor {
    // Each .exe, as `folder` joined with the names below it by backslashes.
    std::function<void(const std::wstring &path)> program;
    // Each file looked at, program or not.
    std::function<void()> file;
    // A folder below `folder` that cannot be listed, and why; the walk goes on.
    std::function<void(const std::wstring &path, const Failure &failure)> unreadable;
};

// Visits `folder` and every folder below it, the files of a folder before its
// subfolders. Linked folders (reparse points) are not entered, so a link
// back up the tree cannot loop. Whether it walked to the end: false when
// `stop` says so between two files; a failure when `folder` itself cannot be
// listed.
Expected<bool> WalkPrograms(const std::wstring &folder, const WalkVisitor &visitor, const std::function<bool()> &stop);

}  // namespace tavixlist
