// tavixlist lint FILE [--json | --format text|json|sarif] [--strict] [--all]
#include "lint_command.h"

#include "files/list_loading.h"
#include "linting/lint_report.h"
#include "output/output.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr int kExitClean = 0;
constexpr int kExitErrorsFound = 1;

enum class Format { kText, kJson, kSarif };

}  // namespace

Expected<int> RunLint(const ParsedArguments &arguments) {
    Format format = arguments.Has("--json") ? Format::kJson : Format::kText;
    if (const Argument *given = arguments.Find("--format")) {
        if (arguments.Has("--json")) return UsageFailure("--json and --format: give one of them");
        if (given->text == "text") {
            format = Format::kText;
        } else if (given->text == "json") {
            format = Format::kJson;
        } else if (given->text == "sarif") {
            format = Format::kSarif;
        } else {
            return UsageFailure("bad format " + QuotedArgument(given->text) + ": give text, json or sarif");
        }
    }
    const Argument &file = arguments.positional[0];

    // A pipeline that parses standard output gets a document there also when
    // the list cannot be read.
    // A list too large for the library is not read, and lint reports its size.
    const Expected<ListModel> list = LoadList(file, {.sized_when_too_large = true});
    if (!list) {
        const std::string &message = list.failure().message;
        if (format == Format::kJson) WriteOut(LintErrorJson(file.text, message));
        if (format == Format::kSarif) WriteOut(LintErrorSarif(message));
        return list.failure();
    }
    LintOptions options;
    options.show_all = arguments.Has("--all");
    const LintResult result = LintModel(*list, options);

    switch (format) {
        case Format::kText: WriteOut(LintReportText(file.text, result)); break;
        case Format::kJson: WriteOut(LintReportJson(file.text, result)); break;
        case Format::kSarif: WriteOut(LintReportSarif(file.text, result)); break;
    }
    if (result.errors > 0) return kExitErrorsFound;
    return arguments.Has("--strict") && result.warnings > 0 ? kExitErrorsFound : kExitClean;
}

}  // namespace tavixlist
