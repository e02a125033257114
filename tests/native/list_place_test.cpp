// The list's path beside a library's file, at and around the edges of its room
// of kPathRoom characters. The file's path and the room are heap blocks of
// exactly their size, so that the sanitizers see a byte read or written past
// either.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

#include "base/path_room.h"
#include "list/list_names.h"
#include "list/list_place.h"

namespace {

using tavix::kPathRoom;

constexpr size_t kNameLength = sizeof tavix::kListFileName / sizeof tavix::kListFileName[0] - 1;
// The longest folder, its last backslash included, that leaves room for the
// list's name and the terminator.
constexpr size_t kLongestFolder = kPathRoom - kNameLength - 1;

// A folder whose path, with its trailing backslash, has `length` characters.
std::wstring FolderOfLength(size_t length) {
    std::wstring folder = L"C:\\";
    folder.append(length - folder.size() - 1, L'd');
    return folder + L'\\';
}

struct Place {
    bool found = false;
    std::wstring path;  // up to its terminator, when found
};

// ListPathBesideFile on `file`, given without a terminator, into a room of its own.
Place PlaceBeside(const std::wstring &file) {
    const auto exact = std::make_unique<wchar_t[]>(file.size());
    std::wmemcpy(exact.get(), file.data(), file.size());
    const auto room = std::make_unique<wchar_t[]>(kPathRoom);
    std::wmemset(room.get(), L'#', kPathRoom);
    auto &path = *reinterpret_cast<wchar_t(*)[kPathRoom]>(room.get());
    Place place;
    place.found = tavix::ListPathBesideFile(exact.get(), file.size(), path);
    if (!place.found) return place;
    const wchar_t *const begin = path;
    const wchar_t *end = std::wmemchr(begin, L'\0', kPathRoom);
    EXPECT_NE(end, nullptr) << "no terminator within the room";
    if (end != nullptr) place.path.assign(begin, end);
    return place;
}

TEST(ListPlace, TheListsPathFitsTheRoomUpToItsLastCharacter) {
    struct Case {
        size_t folder;  // characters, its last backslash included
        bool found;
        const char *what;
    };
    const Case cases[] = {
        {kLongestFolder - 1, true, "room to spare"},
        {kLongestFolder, true, "the path and its terminator fill the room"},
        {kLongestFolder + 1, false, "one past the room"},
        {kLongestFolder + 2, false, "two past the room"},
        {kPathRoom - 2, false, "the library's file itself still fits"},
    };
    for (const Case &c : cases) {
        const std::wstring folder = FolderOfLength(c.folder);
        SCOPED_TRACE(std::string(c.what) + ": a folder of " + std::to_string(c.folder) + " characters");
        const Place place = PlaceBeside(folder + L"x");
        EXPECT_EQ(place.found, c.found);
        if (place.found) {
            EXPECT_EQ(place.path, folder + tavix::kListFileName);
            EXPECT_LE(place.path.size() + 1, kPathRoom);
        }
    }
}

TEST(ListPlace, AFilePathThatFillsTheRoomMayHaveBeenCutShort) {
    // A short folder and a long file name: the platform gives at most 259
    // characters and a terminator; a path of 260 may have been cut there.
    const std::wstring folder = FolderOfLength(10);
    for (const size_t length : {kPathRoom - 2, kPathRoom - 1, kPathRoom, kPathRoom + 1}) {
        SCOPED_TRACE("file path of " + std::to_string(length) + " characters");
        const std::wstring file = folder + std::wstring(length - folder.size(), L'f');
        const Place place = PlaceBeside(file);
        EXPECT_EQ(place.found, length < kPathRoom);
        if (place.found) EXPECT_EQ(place.path, folder + tavix::kListFileName);
    }
}

TEST(ListPlace, AFolderEndsAtPosition3OrLater) {
    struct Case {
        const wchar_t *file;
        const wchar_t *list;  // null: no place
    };
    const Case cases[] = {
        {L"C:\\TavixVersions.dll", nullptr},  // the root of a drive
        {L"C:\\d\\TavixVersions.dll", L"C:\\d\\IncompatibleApps.list"},
        {L"abc\\x", L"abc\\IncompatibleApps.list"},  // the backslash at position 3
        {L"TavixVersions.dll", nullptr},             // no folder at all
        {L"C:\\", nullptr},
        {L"C:", nullptr},
        {L"", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.file, c.file + std::wcslen(c.file)));
        const Place place = PlaceBeside(c.file);
        EXPECT_EQ(place.found, c.list != nullptr);
        if (c.list != nullptr) EXPECT_EQ(place.path, c.list);
    }
}

}  // namespace
