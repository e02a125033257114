// tavixlist lint FILE [--json | --format text|json|sarif] [--strict] [--all]
#include "cli/arguments.h"
#include "cli/commands.h"
#include "lint/lint_report.h"
#include "platform/file_open.h"
#include "platform/output.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

enum class Format { kText, kJson, kSarif };

}  // namespace

int RunLint(const ParsedArguments &arguments) {
    std::string error;

    Format format = arguments.Has("--json") ? Format::kJson : Format::kText;
    if (const Argument *given = arguments.Find("--format")) {
        // The two options together are refused even when they agree, as in --json --format json,
        // and before the file is opened.
        if (arguments.Has("--json")) return UsageError("lint", "--json and --format: give one of them");
        if (given->text == "text") {
            format = Format::kText;
        } else if (given->text == "json") {
            format = Format::kJson;
        } else if (given->text == "sarif") {
            format = Format::kSarif;
        } else {
            return UsageError("lint", "bad format " + QuotedArgument(given->text) + ": give text, json or sarif");
        }
    }
    // RunLint does not count the positional arguments itself; it relies on its caller for at least
    // one.
    const Argument &file = arguments.positional[0];

    // A pipeline that parses standard output gets a document there also when
    // the list cannot be read.
    const auto cannot = [&](const std::string &message) {
        // For the text format neither line writes anything: the message goes to Trouble alone,
        // whose result becomes the exit status.
        if (format == Format::kJson) WriteOut(LintErrorJson(file.text, message));
        if (format == Format::kSarif) WriteOut(LintErrorSarif(message));
        return Trouble("lint", message);
    };
    // The opened file is owned here until RunLint returns; LintList gets only the raw handle.
    const tavix::OwnedFile raw = OpenRegularFileForReading(file.native, error);
    if (!raw) return cannot("cannot open " + file.text + ": " + error);
    LintResult result;
    LintOptions options;
    options.show_all = arguments.Has("--all");
    const bool read = LintList(raw.get(), result, error, options);
    if (!read) return cannot("cannot read " + file.text + ": " + error);

    switch (format) {
        case Format::kText: WriteOut(LintReportText(file.text, result)); break;
        case Format::kJson: WriteOut(LintReportJson(file.text, result)); break;
        case Format::kSarif: WriteOut(LintReportSarif(file.text, result)); break;
    }
    // Errors fail whatever the options, warnings only with --strict: 0 errors and 3 warnings give
    // kExitYes, or kExitNo under --strict. The report has gone to WriteOut by now, so a failing
    // status still comes with its findings.
    if (result.errors > 0) return kExitNo;
    return arguments.Has("--strict") && result.warnings > 0 ? kExitNo : kExitYes;
}

}  // namespace tavixlist
