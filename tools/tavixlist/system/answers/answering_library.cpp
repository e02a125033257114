#include "answers/answering_library.h"

#include <cwchar>
#include <vector>

#include "base/path_room.h"
#include "list/list_file.h"
#include "list/list_names.h"
#include "list/list_place.h"
#include "output/interrupt.h"
#include "native/utf16_text.h"

namespace tavixlist {
namespace {

constexpr wchar_t kLibraryName[] = L"TavixVersions.dll";

// A path as the system gives it, for a path of any length.
template <typename Ask>
bool AskPath(Ask ask, std::wstring &path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ask(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return false;
        if (length < buffer.size()) {
            path.assign(buffer.data(), length);
            return true;
        }
        if (buffer.size() >= 32768) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool CopyInto(const std::wstring &from, const std::wstring &to, const char *what, std::string &error) {
    if (CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, InterruptGuard::CancelFlag(),
                    COPY_FILE_FAIL_IF_EXISTS)) {
        return true;
    }
    const DWORD failure = GetLastError();
    error = InterruptGuard::Interrupted()
                ? std::string("interrupted")
                : std::string("cannot read ") + what + " " + Utf8FromUtf16(from) + ": " + SystemErrorText(failure);
    return false;
}

}  // namespace

bool LibraryBesideTool(std::wstring &library_file, std::string &error) {
    std::wstring tool;
    if (!AskPath([](wchar_t *into, DWORD room) { return GetModuleFileNameW(nullptr, into, room); }, tool)) {
        error = "the path of tavixlist.exe is unknown: " + SystemErrorText(GetLastError());
        return false;
    }
    tool.erase(tool.rfind(L'\\') + 1);  // npos + 1 is 0: no folder at all
    library_file = tool + kLibraryName;
    return true;
}

bool FullPathOf(const std::wstring &path, std::wstring &full) {
    return AskPath([&](wchar_t *into, DWORD room) { return GetFullPathNameW(path.c_str(), room, into, nullptr); },
                   full);
}

bool LibraryFindsListIn(const std::wstring &folder) {
    const bool separated = !folder.empty() && folder.back() == L'\\';
    const std::wstring library = folder + (separated ? L"" : L"\\") + kLibraryName;
    wchar_t list[tavix::kPathRoom] = {};
    return tavix::ListPathBesideFile(library.data(), library.size(), list);
}

bool AnsweringLibrary::Load(const std::wstring &library_file, std::string &error) {
    // LoadLibraryExW takes the library's folder for its search only from a
    // full path.
    std::wstring full;
    if (!FullPathOf(library_file, full)) {
        error = "cannot load " + Utf8FromUtf16(library_file) + ": " + SystemErrorText(GetLastError());
        return false;
    }
    module_.reset(LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module_) {
        error = "cannot load " + Utf8FromUtf16(full) + ": " + SystemErrorText(GetLastError());
        return false;
    }
    // Not the header's resolve_exports: its type says bool, and the tool must
    // see the byte that the library gives, whatever it is.
    check_ = reinterpret_cast<unsigned char (*)(const wchar_t *, uint64_t)>(
        reinterpret_cast<void *>(GetProcAddress(module_.get(), "CheckCompatibilityOfApplication")));
    if (check_ == nullptr) {
        error = Utf8FromUtf16(full) + " has no export CheckCompatibilityOfApplication";
        return false;
    }
    wchar_t list[tavix::kPathRoom] = {};
    if (tavix::ListPathBeside(module_.get(), list)) list_path_ = list;
    return true;
}

bool AnsweringLibrary::LoadCopyWithList(const std::wstring &library_file, const std::wstring &list_file,
                                        std::string &error) {
    if (!folder_.Create(LibraryFindsListIn, error)) {
        error = "cannot place a copy of the list where the library reads it: " + error;
        return false;
    }
    const std::wstring list_copy = folder_.Place(tavix::kListFileName);
    if (!CopyInto(list_file, list_copy, "the list", error)) return false;
    const std::wstring library_copy = folder_.Place(kLibraryName);
    if (!CopyInto(library_file, library_copy, "the library", error)) return false;
    if (!Load(library_copy, error)) return false;
    // The copy must read the copy of the list and nothing else.
    if (CompareStringOrdinal(list_path_.c_str(), -1, list_copy.c_str(), -1, TRUE) != CSTR_EQUAL) {
        error = "the copy of the library in " + Utf8FromUtf16(folder_.path()) + " would read " +
                (list_path_.empty() ? std::string("no list") : Utf8FromUtf16(list_path_)) + ", not the copy " +
                Utf8FromUtf16(list_copy);
        return false;
    }
    return true;
}

bool AnsweringLibrary::LoadAsked(const std::wstring *library_file, const std::wstring *list_file, std::string &error) {
    std::wstring beside_tool;
    if (library_file == nullptr) {
        if (!LibraryBesideTool(beside_tool, error)) return false;
        library_file = &beside_tool;
    }
    return list_file != nullptr ? LoadCopyWithList(*library_file, *list_file, error) : Load(*library_file, error);
}

unsigned char AnsweringLibrary::Check(const wchar_t *path, uint64_t version) const { return check_(path, version); }

}  // namespace tavixlist
