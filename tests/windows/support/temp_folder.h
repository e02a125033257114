// A new folder under the Windows temporary folder, removed with its contents:
// the one kind of scratch folder of the Windows tests and of the bench.
// It needs no GoogleTest; each program says how a failure is reported by
// defining ReportFolderFailure (the tests fail the current test, the bench
// writes to stderr).
#pragma once

#include <string>
#include <string_view>

namespace tavix::test {

// Reports that `what` failed with the Windows error `error`. Defined once in
// each program that uses this file, not here.
void ReportFolderFailure(const char *what, unsigned long error);

class TempFolder {
public:
    TempFolder();
    explicit TempFolder(const std::wstring &parent);  // inside `parent` instead
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // False when the folder could not be created (already reported).
    bool made() const { return made_; }
    // The folder's path, without a trailing backslash.
    const std::wstring &path() const { return path_; }
    std::wstring File(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }
    bool Write(std::wstring_view name, std::string_view bytes) const;

private:
    std::wstring path_;
    bool made_ = false;
};

// Writes `bytes` to `path`, replacing the file. False on error, which is
// reported already.
bool WriteFileBytes(const std::wstring &path, std::string_view bytes);
// Removes a folder and everything in it.
void RemoveTree(const std::wstring &path);

}  // namespace tavix::test
