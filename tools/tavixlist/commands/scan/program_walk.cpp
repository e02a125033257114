/*
 * Walks a folder tree without recursion and hands its files to the visitor. WalkPrograms takes a
 * folder from a stack, has ListFolder read and sort its names, reports the files, then stacks the
 * subfolders. Failure to list the starting folder ends the walk; below it, the visitor is told and
 * the walk goes on.
 */
#include "program_walk.h"

#include <algorithm>
#include <vector>

#include "base/windows/owned_handle.h"
#include "native/long_path_windows.h"
#include "native/utf16_text_windows.h"

namespace tavixlist {
namespace {

// Letter case is ignored, so "A.EXE" counts, and so does a file named just ".exe".
bool IsProgramName(const std::wstring &name) {
    if (name.size() < 4) return false;
    const std::wstring_view suffix = std::wstring_view(name).substr(name.size() - 4);
    return CompareStringOrdinal(suffix.data(), 4, L".exe", 4, TRUE) == CSTR_EQUAL;
}

struct Listing {
    std::vector<std::wstring> files;
    std::vector<std::wstring> folders;
};

// The names in `folder`, each kind in ordinal order; the failure gives the
// system's words.
Expected<Listing> ListFolder(const std::wstring &folder) {
    Listing listing;
    WIN32_FIND_DATAW found;
    const tavix::OwnedFindHandle find(FindFirstFileExW(LongPath(folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return Failure{SystemErrorText(GetLastError())};
    do {
        const std::wstring name = found.cFileName;
        // In a do-while, continue still runs the condition, so the search moves on to the next
        // entry.
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A linked folder is dropped altogether: it is neither entered nor counted as a file.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) listing.folders.push_back(name);
        } else {
            listing.files.push_back(name);
        }
    } while (FindNextFileW(find.get(), &found));
    // The loop ends alike at the last entry and on an error; only the error code tells a whole
    // listing from a broken one.
    if (const DWORD failure = GetLastError(); failure != ERROR_NO_MORE_FILES) return Failure{SystemErrorText(failure)};
    // Case counts here and no locale does: "B.exe" comes before "a.exe".
    const auto ordinal = [](const std::wstring &a, const std::wstring &b) {
        return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, FALSE) == CSTR_LESS_THAN;
    };
    std::sort(listing.files.begin(), listing.files.end(), ordinal);
    std::sort(listing.folders.begin(), listing.folders.end(), ordinal);
    return listing;
}

}  // namespace

// `stop` is not asked after the last file, so true can come back although it would now say stop;
// RunScan therefore tests its own conditions before this result.
Expected<bool> WalkPrograms(const std::wstring &folder, const WalkVisitor &visitor, const std::function<bool()> &stop) {
    // "C:\" lists as "C:" + "\*", and its files join as "C:" + "\" + name.
    std::wstring root = folder;
    while (!root.empty() && (root.back() == L'\\' || root.back() == L'/')) root.pop_back();
    // Folders still to visit, the next one last: a stack instead of recursion,
    // as deep as paths go.
    std::vector<std::wstring> pending{root};
    bool first = true;
    while (!pending.empty()) {
        const std::wstring current = std::move(pending.back());
        pending.pop_back();
        const Expected<Listing> listing = ListFolder(current);
        if (!listing) {
            if (first) return Failure{"cannot list " + Utf8FromUtf16(folder) + ": " + listing.failure().message};
            visitor.unreadable(current, listing.failure());
            continue;
        }
        first = false;
        for (const std::wstring &name : listing->files) {
            if (stop()) return false;
            visitor.file();
            if (IsProgramName(name)) visitor.program(current + L"\\" + name);
        }
        // Pushed in reverse because the last one in is taken first: for "a" and "b", "b" goes in
        // before "a", and all below "a" is visited before "b".
        for (auto name = listing->folders.rbegin(); name != listing->folders.rend(); ++name) {
            pending.push_back(current + L"\\" + *name);
        }
    }
    return true;
}

}  // namespace tavixlist
