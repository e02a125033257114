// tavixlist encode A.B.C.D
#include "encode_command.h"

#include "output/output.h"
#include "text/text_display.h"
#include "versions/version_format.h"

namespace tavixlist {

Expected<int> RunEncode(const ParsedArguments &arguments) {
    const std::string &text = arguments.positional[0].text;
    const std::optional<uint64_t> version = ParseDottedVersion(text);
    if (!version) {
        return UsageFailure("bad version " + QuotedArgument(text) + ": four parts A.B.C.D, each from 0 to 65535");
    }
    WriteOut(PackedHex(*version) + "\n");
    return kExitDone;
}

}  // namespace tavixlist
