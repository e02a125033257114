// The TavixVersions.dll whose answer the tool explains: a library where it
// lies (the one beside tavixlist.exe, or one that is deployed elsewhere), with
// the list beside it, or a copy of a library loaded from a new temporary
// folder with a copy of a chosen list beside it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "base/windows/owned_handle.h"
#include "failure/expected.h"
#include "files/temporary_folder_windows.h"

namespace tavixlist {

// The full path of the TavixVersions.dll beside tavixlist.exe; a failure when
// the tool's own path is unknown.
Expected<std::wstring> LibraryBesideTool();

// The full path of `path`, as GetFullPathNameW makes it, however long; the
// failure gives the system's words.
Expected<std::wstring> FullPathOf(const std::wstring &path);

// Whether a TavixVersions.dll in `folder` (a full path) reads its list from
// that folder: the library's own rule for the place of its list, which a path
// too long for the library's room fails.
bool LibraryFindsListIn(const std::wstring &folder);

class AnsweringLibrary {
public:
    AnsweringLibrary() = default;
    ~AnsweringLibrary() = default;  // unloads the library; a copy goes with its folder
    AnsweringLibrary(const AnsweringLibrary &) = delete;
    AnsweringLibrary &operator=(const AnsweringLibrary &) = delete;

    // Loads the library file where it lies; it answers with the list beside
    // it.
    Expected<void> Load(const std::wstring &library_file);

    // Copies `library_file` and `list_file` into a new temporary folder whose
    // path the library accepts for its own folder, and loads the copy, which
    // then answers with the copy of `list_file` and no other list. A failure
    // when no such folder can be made, a file cannot be copied (or Ctrl+C
    // came), or the copy would not read the list beside it.
    Expected<void> LoadCopyWithList(const std::wstring &library_file, const std::wstring &list_file);

    // The library that check and scan ask: the one at `library_file`, or the
    // one beside the tool when that is null, loaded where it lies, or as a
    // copy beside a copy of `list_file` when that is given.
    Expected<void> LoadAsked(const std::wstring *library_file, const std::wstring *list_file);

    HMODULE module() const { return module_.get(); }
    // Where the loaded library reads its list; empty when its own path gives
    // it no place for one.
    const std::wstring &list_path() const { return list_path_; }

    // CheckCompatibilityOfApplication's one-byte result as it stands, so that
    // a value other than 1 or 0 is seen too.
    unsigned char Check(const wchar_t *path, uint64_t version) const;

private:
    // Members go in the reverse of this order: the library is unloaded
    // before its folder goes, so that its file can be removed.
    TemporaryFolder folder_;
    std::wstring list_path_;
    tavix::OwnedModule module_;
    unsigned char (*check_)(const wchar_t *, uint64_t) = nullptr;
};

}  // namespace tavixlist
