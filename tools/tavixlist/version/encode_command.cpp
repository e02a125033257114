// tavixlist encode A.B.C.D
#include "cli/arguments.h"
#include "cli/commands.h"
#include "platform/output.h"
#include "text/text_display.h"
#include "version/version_format.h"

namespace tavixlist {

int RunEncode(const ParsedArguments &arguments) {
    const std::string &text = arguments.positional[0].text;
    const std::optional<uint64_t> version = ParseDottedVersion(text);
    if (!version) {
        return UsageError("encode",
                          "bad version " + QuotedArgument(text) + ": four parts A.B.C.D, each from 0 to 65535");
    }
    WriteOut(PackedHex(*version) + "\n");
    return kExitYes;
}

}  // namespace tavixlist
