// A new folder under the Windows temporary folder, removed with its contents.
#pragma once

#include <string>
#include <string_view>

namespace tavix::test {

class TempFolder {
public:
    TempFolder();
    explicit TempFolder(const std::wstring &parent);  // inside `parent` instead
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // The folder's path, without a trailing backslash.
    const std::wstring &path() const { return path_; }
    std::wstring File(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }
    void Write(std::wstring_view name, std::string_view bytes) const;

private:
    std::wstring path_;
};

// Writes `bytes` to `path`, replacing the file; fails the current test on error.
void WriteFileBytes(const std::wstring &path, std::string_view bytes);
// Removes a folder and everything in it.
void RemoveTree(const std::wstring &path);

}  // namespace tavix::test
