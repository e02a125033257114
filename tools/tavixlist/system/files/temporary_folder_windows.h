// A new, empty folder for the tool's copies, removed with the files the tool
// put into it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "failure/expected.h"

namespace tavixlist {

class TemporaryFolder {
public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    // Makes the folder in the user's temporary folder, or, when `fits`
    // refuses that place (a path too long), in its short (8.3) form or in the
    // system's own temporary folder: `fits` is asked of the longest path the
    // folder may get. A failure when no such folder could be made.
    Expected<void> Create(bool (*fits)(const std::wstring &folder));
    const std::wstring &path() const { return path_; }

    // The path of `name` in the folder, which is removed with the folder.
    std::wstring Place(const std::wstring &name);

    // Removes the files placed in it and the folder, now; the destructor
    // does nothing more.
    void Remove();

private:
    std::wstring path_;
    std::vector<std::wstring> files_;
};

}  // namespace tavixlist
