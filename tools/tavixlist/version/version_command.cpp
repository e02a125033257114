// tavixlist version PATH: the file version as the library reads it.
#include <windows.h>

#include "check/identity.h"

#include "cli/arguments.h"
#include "cli/commands.h"
#include "platform/output.h"
#include "version/version_format.h"
#include "platform/wide_text.h"

namespace tavixlist {

int RunVersion(std::span<const Argument> arguments) {
    int status = kExitTrouble;
    const std::optional<ParsedArguments> parsed = ParseCommand("version", arguments, {}, &status);
    if (!parsed) return status;
    if (parsed->positional.empty()) return UsageError("version", "no PATH given");
    if (parsed->positional.size() > 1) return UsageError("version", "one PATH at a time");
    const Argument &path = parsed->positional[0];

    const uint64_t version = tavix::ReadFileVersion(path.native.c_str());
    if (version == TAVIXVERSIONS_FILE_VERSION_NUMBER) {
        if (GetFileAttributesW(path.native.c_str()) == INVALID_FILE_ATTRIBUTES) {
            return Trouble("version", "cannot find " + path.text + ": " + SystemErrorText(GetLastError()));
        }
        WriteOut(path.text + ": no version resource: the library reads no version from it (a version of "
                             "65535.65535.65535.65535 counts as none)\n");
        return kExitNo;
    }
    WriteOut("file version: " + DottedVersion(version) + "\npacked hex: " + PackedHex(version) + "\n");
    return kExitYes;
}

}  // namespace tavixlist
