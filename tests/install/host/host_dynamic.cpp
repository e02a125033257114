// A C++ host that loads the library itself with LoadLibrary and
// GetProcAddress and links no import library; its argument is the DLL's path.
#include <windows.h>

#include <TavixVersions.hpp>

#include <cstdio>
#include <string_view>

using namespace std::string_view_literals;
using tavix::pack_version;

namespace {

// Failed checks are counted here and the run goes on; main ends with 1 if there are some, and with
// 2 for a wrong argument count.
int failures = 0;

void expect(bool ok, const char *what) {
    if (ok) return;
    std::fprintf(stderr, "host_dynamic: failed: %s\n", what);
    ++failures;
}

// Needs a complete set of exports, because each address is used without a test. The entries are
// locals, so their memory goes back through the module's own Free when this returns.
void use(const tavix::Exports &exports) {
    expect(*exports.FILE_VERSION_NUMBER == TAVIXVERSIONS_FILE_VERSION_NUMBER, "FILE_VERSION_NUMBER through its address");

    tavix::Entry viewer = tavix::find_entry(exports, "ExeName", "Viewer.exe");
    expect(viewer.value("MaxVersion") == "00010005FFFFFFFF"sv, "MaxVersion of Viewer.exe");
    // Compares addresses, not text: a copy of the string with equal characters would fail.
    expect(viewer.value_ptr("MaxVersion") == exports.BlacklistEntry_ValueForKey(viewer.get(), "MaxVersion"),
           "the handle gives the entry's own string");

    // An entry fetched through the raw pointer, adopted with the module's Free.
    tavix::Entry notes(exports.BlacklistEntryForKeyWithValue("ExeName", "Notes.exe"), exports.BlacklistEntry_Free);
    expect(notes.value("Note") == "first"sv, "an adopted entry");
    expect(!tavix::find_entry(exports, "ExeName", "Missing.exe"), "an unlisted name gives an empty handle");

    expect(!exports.CheckCompatibilityOfApplication(L"C:\\Apps\\Viewer.exe", pack_version(1, 6, 0, 0)),
           "Viewer.exe above its MaxVersion");
    expect(exports.CheckCompatibilityOfApplication(L"C:\\Apps\\Viewer.exe", pack_version(1, 3, 0, 0)),
           "Viewer.exe inside its range");
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: host_dynamic PATH-OF-TavixVersions.dll\n");
        return 2;
    }
    HMODULE library = LoadLibraryA(argv[1]);
    if (library == nullptr) {
        std::fprintf(stderr, "host_dynamic: cannot load %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    // The resolver gets each address through the lambda, so it needs no handle of its own; the
    // addresses stay valid while the library is loaded.
    const tavix::Exports exports =
        tavix::resolve_exports([library](const char *name) { return GetProcAddress(library, name); });
    expect(exports.complete(), "the library has all five exports");
    if (exports.complete()) use(exports);  // every handle is released before the library is unloaded

    // GetModuleHandleA adds no reference, so this handle must not be passed to FreeLibrary.
    // kernel32.dll is loaded but lacks these exports, so the resolved set has to be incomplete.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    expect(!tavix::resolve_exports([kernel](const char *name) { return GetProcAddress(kernel, name); }).complete(),
           "another module is told apart");
    // From here on the addresses in exports must not be used, though the object itself still
    // exists.
    FreeLibrary(library);

    if (failures == 0) std::puts("host_dynamic: ok");
    return failures == 0 ? 0 : 1;
}
