#include "answers/answering_library_windows.h"

#include <cwchar>
#include <vector>

#include "base/path_room.h"
#include "list/windows/list_file.h"
#include "list/list_names.h"
#include "list/list_place.h"
#include "native/utf16_text_windows.h"
#include "output/interrupt_windows.h"

namespace tavixlist {
namespace {

constexpr wchar_t kLibraryName[] = L"TavixVersions.dll";

// A path as the system gives it, for a path of any length; the failure gives
// the system's words.
template <typename Ask>
Expected<std::wstring> AskPath(Ask ask) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ask(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return Failure{SystemErrorText(GetLastError())};
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        if (buffer.size() >= 32768) return Failure{SystemErrorText(ERROR_FILENAME_EXCED_RANGE)};
        buffer.resize(buffer.size() * 2);
    }
}

Expected<void> CopyInto(const std::wstring &from, const std::wstring &to, const char *what) {
    if (CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, InterruptGuard::CancelFlag(),
                    COPY_FILE_FAIL_IF_EXISTS)) {
        return {};
    }
    const DWORD failure = GetLastError();
    if (InterruptGuard::Interrupted()) return Failure{"interrupted"};
    return Failure{std::string("cannot read ") + what + " " + Utf8FromUtf16(from) + ": " + SystemErrorText(failure)};
}

}  // namespace

Expected<std::wstring> LibraryBesideTool() {
    Expected<std::wstring> tool =
        AskPath([](wchar_t *into, DWORD room) { return GetModuleFileNameW(nullptr, into, room); });
    if (!tool) return Failure{"the path of tavixlist.exe is unknown: " + tool.failure().message};
    tool->erase(tool->rfind(L'\\') + 1);  // npos + 1 is 0: no folder at all
    return *tool + kLibraryName;
}

Expected<std::wstring> FullPathOf(const std::wstring &path) {
    return AskPath([&](wchar_t *into, DWORD room) { return GetFullPathNameW(path.c_str(), room, into, nullptr); });
}

bool LibraryFindsListIn(const std::wstring &folder) {
    const bool separated = !folder.empty() && folder.back() == L'\\';
    const std::wstring library = folder + (separated ? L"" : L"\\") + kLibraryName;
    wchar_t list[tavix::kPathRoom] = {};
    return tavix::ListPathBesideFile(library.data(), library.size(), list);
}

Expected<void> AnsweringLibrary::Load(const std::wstring &library_file) {
    // LoadLibraryExW takes the library's folder for its search only from a
    // full path.
    const Expected<std::wstring> found = FullPathOf(library_file);
    if (!found) return Failure{"cannot load " + Utf8FromUtf16(library_file) + ": " + found.failure().message};
    const std::wstring &full = *found;
    module_.reset(LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module_) return Failure{"cannot load " + Utf8FromUtf16(full) + ": " + SystemErrorText(GetLastError())};
    // Not the header's resolve_exports: its type says bool, and the tool must
    // see the byte that the library gives, whatever it is.
    check_ = reinterpret_cast<unsigned char (*)(const wchar_t *, uint64_t)>(
        reinterpret_cast<void *>(GetProcAddress(module_.get(), "CheckCompatibilityOfApplication")));
    if (check_ == nullptr) return Failure{Utf8FromUtf16(full) + " has no export CheckCompatibilityOfApplication"};
    wchar_t list[tavix::kPathRoom] = {};
    if (tavix::ListPathBeside(module_.get(), list)) list_path_ = list;
    return {};
}

Expected<void> AnsweringLibrary::LoadCopyWithList(const std::wstring &library_file, const std::wstring &list_file) {
    if (const Expected<void> made = folder_.Create(LibraryFindsListIn); !made) {
        return Failure{"cannot place a copy of the list where the library reads it: " + made.failure().message};
    }
    const std::wstring list_copy = folder_.Place(tavix::kListFileName);
    if (Expected<void> copied = CopyInto(list_file, list_copy, "the list"); !copied) return copied;
    const std::wstring library_copy = folder_.Place(kLibraryName);
    if (Expected<void> copied = CopyInto(library_file, library_copy, "the library"); !copied) return copied;
    if (Expected<void> loaded = Load(library_copy); !loaded) return loaded;
    // The copy must read the copy of the list and nothing else.
    if (CompareStringOrdinal(list_path_.c_str(), -1, list_copy.c_str(), -1, TRUE) != CSTR_EQUAL) {
        return Failure{"the copy of the library in " + Utf8FromUtf16(folder_.path()) + " would read " +
                       (list_path_.empty() ? std::string("no list") : Utf8FromUtf16(list_path_)) + ", not the copy " +
                       Utf8FromUtf16(list_copy)};
    }
    return {};
}

Expected<void> AnsweringLibrary::LoadAsked(const std::wstring *library_file, const std::wstring *list_file) {
    Expected<std::wstring> beside_tool = std::wstring();
    if (library_file == nullptr) {
        beside_tool = LibraryBesideTool();
        if (!beside_tool) return std::move(beside_tool).failure();
        library_file = &*beside_tool;
    }
    return list_file != nullptr ? LoadCopyWithList(*library_file, *list_file) : Load(*library_file);
}

unsigned char AnsweringLibrary::Check(const wchar_t *path, uint64_t version) const { return check_(path, version); }

}  // namespace tavixlist
