// A C++ host linked with the import library: the owning entry handle and the
// check, against the list beside the installed library.
#include <TavixVersions.hpp>

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <type_traits>
#include <utility>

using namespace std::string_view_literals;
using tavix::pack_version;

// A handle is the single owner of its entry. If it could be copied, two destructors would free the
// same entry.
static_assert(!std::is_copy_constructible_v<tavix::Entry> && !std::is_copy_assignable_v<tavix::Entry>);
static_assert(std::is_nothrow_move_constructible_v<tavix::Entry> && std::is_nothrow_move_assignable_v<tavix::Entry>);
// Each part fills 16 bits, the first one highest, so comparing packed numbers orders versions part
// by part.
static_assert(pack_version(1, 2, 3, 4) == 0x0001000200030004u);
// Four full parts give the value of FILE_VERSION_NUMBER, so 65535.65535.65535.65535 cannot be told
// apart from that constant.
static_assert(pack_version(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF) == TAVIXVERSIONS_FILE_VERSION_NUMBER);

namespace {

// Shared by both groups of checks; main reads it after they have run to choose the exit code.
int failures = 0;

void expect(bool ok, const char *what) {
    if (ok) return;
    std::fprintf(stderr, "host_linked: failed: %s\n", what);
    ++failures;
}

// Follows one entry through lookup, move, replacement and release. The order matters: viewer is
// read in full before the move empties it.
void entry_handle() {
    tavix::Entry viewer = tavix::find_entry("ExeName", "Viewer.exe");
    expect(static_cast<bool>(viewer), "Viewer.exe is found");
    expect(viewer.value("MinVersion") == "0001000200000000"sv, "MinVersion of Viewer.exe");
    expect(viewer.value("Vendor") == "Tavix Labs"sv, "the entry holds every pair of its line");
    expect(!viewer.value("minversion"), "letter case of a key counts");
    expect(!viewer.value("Absent"), "an absent key gives no value");
    // The handle gives the entry's own strings, exactly as the library's lookup.
    for (const char *key : {"ExeName", "MinVersion", "MaxVersion", "Vendor", "Absent", ""}) {
        // Equal addresses show that no copy was made, and an absent key must give null on both
        // sides. The key doubles as the message.
        expect(viewer.value_ptr(key) == BlacklistEntry_ValueForKey(viewer.get(), key), key);
    }
    // A key with a NUL inside ends there for both: the C call sees only the
    // characters before it.
    for (std::string_view key : {"MaxVersion\0junk"sv, "\0MaxVersion"sv, "Vendor\0"sv}) {
        // The sv literals keep the NUL in their length, while the C call reads key.data() up to
        // the first NUL. So "\0MaxVersion" asks for the empty key and "Vendor\0" for "Vendor".
        expect(viewer.value_ptr(key) == BlacklistEntry_ValueForKey(viewer.get(), key.data()), "a key with a NUL");
    }
    expect(viewer.value("MaxVersion\0junk"sv) == "00010005FFFFFFFF"sv, "the value of a key cut at its NUL");

    tavix::Entry moved = std::move(viewer);
    // Reading viewer after the move is intended: the handle promises to be empty then, not merely
    // in some valid state.
    expect(!viewer && moved, "a move hands the entry over");
    expect(!viewer.value("ExeName") && viewer.value_ptr("ExeName") == nullptr, "an empty handle gives no value");
    moved = tavix::find_entry("ExeName", "Recorder.exe");  // releases the entry of Viewer.exe
    // The line of Recorder.exe has no MinVersion, so a value here would mean that the old entry
    // was still in use.
    expect(moved.value("ExeName") == "Recorder.exe"sv && !moved.value("MinVersion"), "move assignment");

    tavix::Entry notes = tavix::find_entry("ExeName", "Notes.exe");
    expect(notes.value("Note") == "first"sv, "the first of a repeated key counts");
    expect(notes.value_ptr("Note") == BlacklistEntry_ValueForKey(notes.get(), "Note"), "repeated key as the library");
    // After release the handle frees nothing, so the raw pointer has to go to BlacklistEntry_Free
    // by hand.
    BlacklistEntry *raw = notes.release();
    expect(!notes && raw != nullptr, "release gives the entry up");
    BlacklistEntry_Free(raw);

    expect(!tavix::find_entry("ExeName", "viewer.exe"), "letter case of a name counts");
    expect(!tavix::find_entry("ExeName", "Missing.exe"), "an unlisted name gives an empty handle");
}

void check() {
    struct Case {
        const wchar_t *path;
        std::uint64_t version;
        bool compatible;
        const char *what;
    };
    const Case cases[] = {
        {L"C:\\Apps\\Viewer.exe", pack_version(1, 2, 0, 0), true, "Viewer.exe at its MinVersion"},
        {L"C:\\Apps\\Viewer.exe", pack_version(1, 1, 0xFFFF, 0xFFFF), false, "Viewer.exe just below its MinVersion"},
        {L"C:\\Apps\\Viewer.exe", pack_version(1, 5, 0xFFFF, 0xFFFF), true, "Viewer.exe at its MaxVersion"},
        {L"C:\\Apps\\Viewer.exe", pack_version(1, 6, 0, 0), false, "Viewer.exe just above its MaxVersion"},
        {L"C:\\Apps\\Recorder.exe", pack_version(99, 0, 0, 0), true, "a line without bounds"},
        {L"C:\\Apps\\Other.exe", pack_version(0, 0, 0, 1), true, "an unlisted application"},
    };
    for (const Case &c : cases) expect(CheckCompatibilityOfApplication(c.path, c.version) == c.compatible, c.what);
    // This program carries no version resource: nothing to judge, compatible.
    expect(CheckCompatibilityOfApplication(nullptr, FILE_VERSION_NUMBER), "the calling process without a version");
}

}  // namespace

int main() {
    // The constant imported from the library must equal the header's macro, since check passes it
    // to ask for the version to be read from the file.
    expect(FILE_VERSION_NUMBER == TAVIXVERSIONS_FILE_VERSION_NUMBER, "FILE_VERSION_NUMBER has all 64 bits set");
    entry_handle();
    check();
    if (failures == 0) std::puts("host_linked: ok");
    return failures == 0 ? 0 : 1;
}
