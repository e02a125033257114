// tavixlist version PATH: the file version as the library reads it.
#include <windows.h>

#include <vector>

#include "check/identity.h"

#include "cli/arguments.h"
#include "cli/commands.h"
#include "platform/file_open.h"
#include "platform/output.h"
#include "version/version_format.h"
#include "platform/wide_text.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

// Whether the file's version resource holds a fixed file version of
// 65535.65535.65535.65535, which the library cannot tell from none.
bool ResourceSaysAllOnes(const std::wstring &path) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return false;
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return false;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) || fixed == nullptr ||
        length < sizeof *fixed) {
        return false;
    }
    return fixed->dwFileVersionMS == 0xFFFFFFFF && fixed->dwFileVersionLS == 0xFFFFFFFF;
}

}  // namespace

int RunVersion(std::span<const Argument> arguments) {
    int status = kExitTrouble;
    const std::optional<ParsedArguments> parsed = ParseCommand("version", arguments, {}, &status);
    if (!parsed) return status;
    if (parsed->positional.empty()) return UsageError("version", "no PATH given");
    if (parsed->positional.size() > 1) {
        return UsageError("version",
                          "one PATH at a time: " + QuotedArgument(parsed->positional[1].text) + " is one too many");
    }
    const Argument &path = parsed->positional[0];

    const DWORD attributes = GetFileAttributesW(path.native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return Trouble("version", "cannot find " + path.text + ": " + SystemErrorText(GetLastError()));
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Trouble("version", path.text + " is a folder, not a file: it has no version resource");
    }
    // A device (NUL, AUX, CON) holds no version resource, and reading one may
    // wait for ever.
    std::string error;
    bool not_regular = false;
    if (std::FILE *file = OpenRegularFileForReading(path.native, error, &not_regular)) std::fclose(file);
    if (not_regular) return Trouble("version", "cannot read " + path.text + ": " + error);
    const uint64_t version = tavix::ReadFileVersion(path.native.c_str());
    if (version == TAVIXVERSIONS_FILE_VERSION_NUMBER) {
        // The library reads all ones for no version and for a resource that
        // says 65535.65535.65535.65535; the resource itself tells them apart.
        if (ResourceSaysAllOnes(path.native)) {
            WriteOut("file version: 65535.65535.65535.65535\npacked hex: FFFFFFFFFFFFFFFF\n" + path.text +
                     ": the library counts this version as no version, as if the file had none, and answers "
                     "compatible for it whatever the list says\n");
        } else {
            WriteOut(path.text + ": no version resource: the library reads no version from it\n");
        }
        return kExitNo;
    }
    WriteOut("file version: " + DottedVersion(version) + "\npacked hex: " + PackedHex(version) + "\n");
    return kExitYes;
}

}  // namespace tavixlist
