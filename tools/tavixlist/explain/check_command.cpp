// tavixlist check PATH [--version V] [--list FILE]: the library's answer, and
// its explanation from the same code; the two must agree.
#include <windows.h>

#include "explain/answering_library.h"
#include "cli/arguments.h"
#include "explain/check_explanation.h"
#include "explain/check_report.h"
#include "cli/commands.h"
#include "platform/output.h"
#include "version/version_format.h"

namespace tavixlist {
namespace {

constexpr KnownOption kOptions[] = {{"--version", true}, {"--list", true}};

bool FileExists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int RunCheck(std::span<const Argument> arguments) {
    int status = kExitTrouble;
    const std::optional<ParsedArguments> parsed = ParseCommand("check", arguments, kOptions, &status);
    if (!parsed) return status;
    std::string error;
    if (parsed->positional.empty()) return UsageError("check", "no PATH given");
    if (parsed->positional.size() > 1) return UsageError("check", "one PATH at a time");
    const Argument &path = parsed->positional[0];

    uint64_t version = TAVIXVERSIONS_FILE_VERSION_NUMBER;
    const Argument *given = parsed->Find("--version");
    if (given != nullptr) {
        const std::optional<uint64_t> parsed_version = ParseVersionArgument(given->text, error);
        if (!parsed_version) return UsageError("check", "bad version " + given->text + ": " + error);
        version = *parsed_version;
    }

    AnsweringLibrary library;
    const Argument *list = parsed->Find("--list");
    const bool loaded = list != nullptr ? library.LoadCopyWithList(list->native, error) : library.LoadBesideTool(error);
    if (!loaded) return Trouble("check", error);

    const unsigned char answer = library.Check(path.native.c_str(), version);
    const Explanation explanation = ExplainCheck(path.native, version, given != nullptr, library.module());

    CheckSubject subject{path.text, std::nullopt, FileExists(path.native)};
    if (list != nullptr) subject.list_file = list->text;
    const std::string report = CheckReportText(subject, explanation);
    if (answer > 1 || (answer == 1) != explanation.compatible) {
        // The library and the code that explains it have parted: nothing
        // printed here could be trusted.
        return Trouble("check", "TavixVersions.dll answered " + std::to_string(answer) + " (" +
                                    (answer == 1 ? "compatible" : answer == 0 ? "incompatible" : "neither 1 nor 0") +
                                    "), but its explanation says " +
                                    (explanation.compatible ? "compatible" : "incompatible") +
                                    ". The library and this tool do not agree; the explanation was:\n" + report);
    }
    WriteOut(report);
    return explanation.compatible ? kExitYes : kExitNo;
}

}  // namespace tavixlist
