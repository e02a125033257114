// tavixlist version PATH: the file version as the library reads it.
#include "version_command.h"

#include <windows.h>

#include "check/windows/identity.h"

#include "files/file_open.h"
#include "native/utf16_text_windows.h"
#include "output/output.h"
#include "text/text_display.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

constexpr int kExitVersionRead = 0;
constexpr int kExitNoVersion = 1;

}  // namespace

Expected<int> RunVersion(const ParsedArguments &arguments) {
    const Argument &path = arguments.positional[0];

    const DWORD attributes = GetFileAttributesW(path.native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return Failure{"cannot find " + path.text + ": " + SystemErrorText(GetLastError())};
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Failure{path.text + " is a folder, not a file: it has no version resource"};
    }
    // A device (NUL, AUX, CON) holds no version resource, and reading one may
    // wait for ever.
    if (const Expected<void> regular = RefuseUnlessRegular(path.native); !regular)
        return Failure{"cannot read " + path.text + ": " + regular.failure().message};
    // The library's own reading, which gives all ones for no resource and for
    // a resource that says 65535.65535.65535.65535; the tool tells them apart.
    uint64_t version = TAVIXVERSIONS_FILE_VERSION_NUMBER;
    const bool has_resource = tavix::ReadVersionResource(path.native.c_str(), &version);
    if (version == TAVIXVERSIONS_FILE_VERSION_NUMBER) {
        if (has_resource) {
            WriteOut("file version: 65535.65535.65535.65535\npacked hex: FFFFFFFFFFFFFFFF\n" + path.text +
                     ": the library counts this version as no version, as if the file had none, and answers "
                     "compatible for it whatever the list says\n");
        } else {
            WriteOut(path.text + ": no version resource: the library reads no version from it\n");
        }
        return kExitNoVersion;
    }
    WriteOut("file version: " + DottedVersion(version) + "\npacked hex: " + PackedHex(version) + "\n");
    return kExitVersionRead;
}

}  // namespace tavixlist
