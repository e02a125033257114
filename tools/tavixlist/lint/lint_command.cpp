// tavixlist lint FILE [--json]
#include "cli/arguments.h"
#include "cli/commands.h"
#include "platform/file_open.h"
#include "lint/lint_report.h"
#include "platform/output.h"

namespace tavixlist {
namespace {

constexpr KnownOption kOptions[] = {{"--json", false}};

}  // namespace

int RunLint(std::span<const Argument> arguments) {
    int status = kExitTrouble;
    const std::optional<ParsedArguments> parsed = ParseCommand("lint", arguments, kOptions, &status);
    if (!parsed) return status;
    std::string error;
    if (parsed->positional.empty()) return UsageError("lint", "no list FILE given");
    if (parsed->positional.size() > 1) return UsageError("lint", "one list FILE at a time");
    const Argument &file = parsed->positional[0];

    std::FILE *raw = OpenForReading(file.native, error);
    if (raw == nullptr) return Trouble("lint", "cannot open " + file.text + ": " + error);
    LintResult result;
    const bool read = LintList(raw, result, error);
    std::fclose(raw);
    if (!read) return Trouble("lint", "cannot read " + file.text + ": " + error);

    WriteOut(parsed->Has("--json") ? LintReportJson(file.text, result) : LintReportText(file.text, result));
    return result.errors > 0 ? kExitNo : kExitYes;
}

}  // namespace tavixlist
