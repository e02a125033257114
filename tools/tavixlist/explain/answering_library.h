// The TavixVersions.dll whose answer the tool explains: the one beside
// tavixlist.exe, with the list beside it, or a copy of it loaded from a new
// temporary folder with a copy of a chosen list beside it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/temporary_folder.h"

namespace tavixlist {

class AnsweringLibrary {
public:
    AnsweringLibrary() = default;
    ~AnsweringLibrary();  // unloads the library; a copy goes with its folder
    AnsweringLibrary(const AnsweringLibrary &) = delete;
    AnsweringLibrary &operator=(const AnsweringLibrary &) = delete;

    // False when it cannot be loaded; `error` then says why.
    bool LoadBesideTool(std::string &error);
    bool LoadCopyWithList(const std::wstring &list_file, std::string &error);

    HMODULE module() const { return module_; }
    const std::wstring &path() const { return path_; }

    // CheckCompatibilityOfApplication's one-byte result as it stands, so that
    // a value other than 1 or 0 is seen too.
    unsigned char Check(const wchar_t *path, uint64_t version) const;

private:
    bool Load(const std::wstring &path, std::string &error);

    TemporaryFolder folder_;
    std::wstring path_;
    HMODULE module_ = nullptr;
    unsigned char (*check_)(const wchar_t *, uint64_t) = nullptr;
};

}  // namespace tavixlist
