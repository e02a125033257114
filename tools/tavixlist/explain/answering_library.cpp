#include "explain/answering_library.h"

#include <vector>

#include "platform/wide_text.h"

namespace tavixlist {
namespace {

constexpr wchar_t kLibraryName[] = L"TavixVersions.dll";
constexpr wchar_t kListName[] = L"IncompatibleApps.list";

// The folder of tavixlist.exe, ending in a backslash, for a path of any length.
bool ToolFolder(std::wstring &folder, std::string &error) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            error = "the path of tavixlist.exe is unknown: " + SystemErrorText(GetLastError());
            return false;
        }
        if (length < buffer.size()) {
            folder.assign(buffer.data(), length);
            break;
        }
        if (buffer.size() >= 32768) {
            error = "the path of tavixlist.exe is too long";
            return false;
        }
        buffer.resize(buffer.size() * 2);
    }
    folder.erase(folder.rfind(L'\\') + 1);  // npos + 1 is 0: no folder at all
    return true;
}

}  // namespace

bool AnsweringLibrary::Load(const std::wstring &path, std::string &error) {
    path_ = path;
    module_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module_ == nullptr) {
        error = "cannot load " + Utf8FromWide(path) + ": " + SystemErrorText(GetLastError());
        return false;
    }
    check_ = reinterpret_cast<unsigned char (*)(const wchar_t *, uint64_t)>(
        reinterpret_cast<void *>(GetProcAddress(module_, "CheckCompatibilityOfApplication")));
    if (check_ == nullptr) {
        error = Utf8FromWide(path) + " has no export CheckCompatibilityOfApplication";
        return false;
    }
    return true;
}

bool AnsweringLibrary::LoadBesideTool(std::string &error) {
    std::wstring folder;
    if (!ToolFolder(folder, error)) return false;
    return Load(folder + kLibraryName, error);
}

bool AnsweringLibrary::LoadCopyWithList(const std::wstring &list_file, std::string &error) {
    std::wstring folder;
    if (!ToolFolder(folder, error)) return false;
    const std::wstring original = folder + kLibraryName;
    if (!folder_.Create(error)) return false;
    const std::wstring list_copy = folder_.Place(kListName);
    if (!CopyFileW(list_file.c_str(), list_copy.c_str(), TRUE)) {
        error = "cannot read the list " + Utf8FromWide(list_file) + ": " + SystemErrorText(GetLastError());
        return false;
    }
    const std::wstring library_copy = folder_.Place(kLibraryName);
    if (!CopyFileW(original.c_str(), library_copy.c_str(), TRUE)) {
        error = "cannot copy " + Utf8FromWide(original) + ": " + SystemErrorText(GetLastError());
        return false;
    }
    return Load(library_copy, error);
}

// check_ is null until a load has found the export, so a call before that would jump through a
// null pointer.
unsigned char AnsweringLibrary::Check(const wchar_t *path, uint64_t version) const { return check_(path, version); }

AnsweringLibrary::~AnsweringLibrary() {
    // Unloaded before its folder goes, so that its file can be removed.
    if (module_ != nullptr) FreeLibrary(module_);
}

}  // namespace tavixlist
