// Every export of the library, each a shim over the core: here the C ABI
// begins, and nothing of C++ crosses it (the library has no exceptions).
#include <cstdint>

#include "TavixVersions.h"
#include "check/decision.h"
#include "check/windows/application_steps.h"
#include "frame/windows/module_handle.h"
#include "list/entry.h"
#include "list/windows/list_file.h"

// Read-only data: the sentinel that asks for the version to be read from the
// executable. No code of the library reads this object; it compares with
// TAVIXVERSIONS_FILE_VERSION_NUMBER, the same value.
extern "C" const uint64_t FILE_VERSION_NUMBER = TAVIXVERSIONS_FILE_VERSION_NUMBER;

extern "C" BlacklistEntry *BlacklistEntryForKeyWithValue(const char *key, const char *value) {
    // Both are required; a null one finds nothing rather than crashing.
    if (key == nullptr || value == nullptr) return nullptr;
    // No list and no match are not told apart.
    return tavix::SearchListBeside(LibraryModule(), key, value, tavix::LineNumbers::kNotCounted).entry.release();
}

extern "C" const char *BlacklistEntry_ValueForKey(const BlacklistEntry *entry, const char *key) {
    return tavix::FindValue(entry, key);
}

extern "C" void BlacklistEntry_Free(BlacklistEntry *entry) { tavix::FreeEntry(entry); }

extern "C" bool CheckCompatibilityOfApplication(const wchar_t *path, uint64_t version) {
    tavix::ApplicationSteps steps(path, LibraryModule(), tavix::LineNumbers::kNotCounted);
    return tavix::DecideCompatibility(version, steps).compatible;
}
