// The compatibility check: only a version outside the range that the
// application's line of the list gives is incompatible; every failure on the
// way answers compatible.
#include <cstdlib>

#include "TavixVersions.h"
#include "entry.h"
#include "identity.h"
#include "find_entry.h"
#include "version_text.h"

extern "C" bool CheckCompatibilityOfApplication(const wchar_t *path, uint64_t version) {
    if (version == TAVIXVERSIONS_FILE_VERSION_NUMBER) {
        version = FileVersionOfApplication(path);
        if (version == TAVIXVERSIONS_FILE_VERSION_NUMBER) return true;  // no version to judge
    }
    char *name = ExeNameOfApplication(path);
    if (name == nullptr) return true;

    BlacklistEntry *entry = nullptr;
    if (!FindBlacklistEntry(&entry, "ExeName", name) || entry == nullptr) {
        std::free(name);
        return true;
    }
    bool compatible = true;
    const char *lowest = BlacklistEntry_ValueForKey(entry, "MinVersion");
    if (lowest != nullptr && tavix::CompareVersionToText(version, lowest) < 0) compatible = false;
    if (compatible) {
        const char *highest = BlacklistEntry_ValueForKey(entry, "MaxVersion");
        if (highest != nullptr && tavix::CompareVersionToText(version, highest) > 0) compatible = false;
    }
    std::free(name);
    BlacklistEntry_Free(entry);
    return compatible;
}
