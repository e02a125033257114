// A new, empty folder under the user's temporary folder, removed with the
// files the tool put into it.
#pragma once

#include <string>
#include <vector>

namespace tavixlist {

class TemporaryFolder {
public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    // False when no folder could be made; `error` then says why.
    bool Create(std::string &error);
    const std::wstring &path() const { return path_; }

    // The path of `name` in the folder, which is removed with the folder.
    std::wstring Place(const std::wstring &name);

private:
    std::wstring path_;
    std::vector<std::wstring> files_;
};

}  // namespace tavixlist
