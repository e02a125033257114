// Where the library looks for its list: only beside its own file, and only
// when the platform gives that path whole.
#include <gtest/gtest.h>

#include <string>

#include "base/owned.h"
#include "library_copy.h"
#include "temp_folder.h"

namespace tavix::test {
namespace {

const char kList[] = "ExeName;Viewer.exe\n";

bool Finds(const LibraryCopy &library) {
    return static_cast<bool>(tavix::find_entry(library.api(), "ExeName", "Viewer.exe"));
}

std::wstring OwnFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

TEST(ListLocation, NoListBesideTheLibraryFindsNothing) {
    TempFolder folder;
    LibraryCopy library(folder.path());
    ASSERT_TRUE(library.loaded());
    EXPECT_FALSE(Finds(library));
    library.WriteList(kList);
    EXPECT_TRUE(Finds(library));
    library.RemoveList();
    EXPECT_FALSE(Finds(library));  // no cache: every call reads the list anew
    EXPECT_EQ(Ledger().live_blocks, 0u);
}

TEST(ListLocation, ListsInTheCurrentFolderOrBesideTheHostAreNeverRead) {
    TempFolder folder;
    LibraryCopy library(folder.path());
    ASSERT_TRUE(library.loaded());
    TempFolder current;
    current.Write(L"IncompatibleApps.list", kList);
    const std::wstring beside_host = OwnFolder() + L"\\IncompatibleApps.list";
    const ScopeExit remove_beside_host([&beside_host] { DeleteFileW(beside_host.c_str()); });
    WriteFileBytes(beside_host, kList);

    wchar_t previous[MAX_PATH] = {};
    const DWORD previous_length = GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(previous_length > 0 && previous_length < MAX_PATH) << "error " << GetLastError();
    ASSERT_TRUE(SetCurrentDirectoryW(current.path().c_str()));
    // Back before `current` is removed: a folder in use cannot be.
    const ScopeExit restore_current([&previous] { SetCurrentDirectoryW(previous); });
    EXPECT_FALSE(Finds(library));
}

TEST(ListLocation, ALibraryInTheRootOfADriveFindsNoList) {
    // The folder's last backslash must lie at position 3 or later: "C:\" has it at 2.
    const std::wstring name = L"TavixVersions-" + std::to_wstring(GetCurrentProcessId()) + L".dll";
    {
        const ScopeExit remove_list([] { DeleteFileW(L"C:\\IncompatibleApps.list"); });
        WriteFileBytes(L"C:\\IncompatibleApps.list", kList);
        LibraryCopy library(L"C:", name);
        ASSERT_TRUE(library.loaded());
        EXPECT_FALSE(Finds(library));
        EXPECT_EQ(Ledger().live_blocks, 0u);
    }

    // One folder down, the list is found.
    TempFolder folder(L"C:");
    LibraryCopy library(folder.path(), name);
    library.WriteList(kList);
    EXPECT_TRUE(Finds(library));
}

// A folder inside `parent` whose path, with its trailing backslash, has
// exactly `length` characters.
std::wstring FolderOfLength(const std::wstring &parent, size_t length) {
    const size_t base = parent.size() + 1;  // the backslash after the parent
    EXPECT_GT(length, base + 1);
    std::wstring folder = parent + L"\\" + std::wstring(length - base - 1, L'd');
    EXPECT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << "error " << GetLastError();
    return folder;
}

TEST(ListLocation, TheListPathMustFitInTheRoomOf260Characters) {
    TempFolder parent;
    // 238 characters of folder, the 21 of the list's name and the terminator fill 260.
    {
        const std::wstring folder = FolderOfLength(parent.path(), 238);
        LibraryCopy library(folder);
        ASSERT_TRUE(library.loaded());
        library.WriteList(kList);
        EXPECT_TRUE(Finds(library));
    }
    // One more, and the list's path would not fit: the list lies there all
    // the same, and is not read from a path that runs past the room.
    {
        const std::wstring folder = FolderOfLength(parent.path(), 239);
        LibraryCopy library(folder);
        ASSERT_TRUE(library.loaded());
        library.WriteList(kList);
        ASSERT_NE(GetFileAttributesW(library.ListPath().c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_FALSE(Finds(library));
        EXPECT_EQ(Ledger().live_blocks, 0u);
    }
}

TEST(ListLocation, ALibraryPathThatFillsTheWholeRoomFindsNoList) {
    // A short folder, and a library file name long enough that the platform
    // cuts the library's path at 259 characters: the list beside it is not read
    // from a path cut short. One character less, and it is.
    TempFolder folder;
    for (const size_t path_length : {259u, 260u, 270u}) {
        const size_t name_length = path_length - folder.path().size() - 1;
        const std::wstring name = L"TavixVersions" + std::wstring(name_length - 17, L'x') + L".dll";
        LibraryCopy library(folder.path(), name);
        ASSERT_TRUE(library.loaded()) << "path of " << path_length;
        library.WriteList(kList);
        EXPECT_EQ(Finds(library), path_length < 260) << "path of " << path_length;
        EXPECT_EQ(Ledger().live_blocks, 0u);
    }
}

}  // namespace
}  // namespace tavix::test
