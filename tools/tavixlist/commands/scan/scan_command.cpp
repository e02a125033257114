// tavixlist scan FOLDER [--list FILE] [--dll PATH] [--json]: every program
// under FOLDER asked of the library, each answer explained by the library's
// own code; the two must agree.
#include "scan_command.h"

#include <windows.h>

#include <vector>

#include "answers/answering_library_windows.h"
#include "answers/check_explanation_windows.h"
#include "native/long_path_windows.h"
#include "native/utf16_text_windows.h"
#include "output/interrupt_windows.h"
#include "output/output.h"
#include "program_walk.h"
#include "scan_progress.h"
#include "scan_report.h"
#include "text/reason_phrase.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr int kExitAllCompatible = 0;
constexpr int kExitSomeIncompatible = 1;

const char *AnswerWord(unsigned char answer) {
    return answer == 1 ? "compatible" : answer == 0 ? "incompatible" : "neither 1 nor 0";
}

}  // namespace

Expected<int> RunScan(const ParsedArguments &arguments) {
    const Argument &folder = arguments.positional[0];

    // Ctrl+C from here on lets the temporary folder go before the tool stops.
    const InterruptGuard guard;
    AnsweringLibrary library;
    const Argument *dll = arguments.Find("--dll");
    const Argument *list = arguments.Find("--list");
    if (Expected<void> loaded = library.LoadAsked(dll != nullptr ? &dll->native : nullptr,
                                                  list != nullptr ? &list->native : nullptr);
        !loaded) {
        return std::move(loaded).failure();
    }

    std::vector<ScannedProgram> programs;
    ScanSummary summary;
    summary.folder = folder.text;
    summary.list = list != nullptr ? list->text : Utf8FromUtf16(library.list_path());
    ScanProgress progress;
    std::string disagreement;

    WalkVisitor visitor;
    visitor.file = [&] {
        ++summary.files;
        progress.File(programs.size());
    };
    visitor.unreadable = [&](const std::wstring &path, const Failure &failure) {
        ++summary.unreadable_folders;
        WriteErr("tavixlist scan: cannot list " + Utf8FromUtf16(path) + ": " + failure.message + "\n");
    };
    visitor.program = [&](const std::wstring &path) {
        // The library and its explanation are given the same path, in the
        // form that works past MAX_PATH.
        const std::wstring asked = LongPath(path);
        const unsigned char answer = library.Check(asked.c_str(), TAVIXVERSIONS_FILE_VERSION_NUMBER);
        const Explanation e = ExplainCheck(asked, TAVIXVERSIONS_FILE_VERSION_NUMBER, false, library.module());
        ScannedProgram program{Utf8FromUtf16(path), std::nullopt, e.compatible, e.reason, e.line_number};
        if (e.version != TAVIXVERSIONS_FILE_VERSION_NUMBER) program.version = e.version;
        if (answer > 1 || (answer == 1) != e.compatible) {
            disagreement = "TavixVersions.dll answered " + std::to_string(answer) + " (" + AnswerWord(answer) +
                           ") for " + program.path + ", but its explanation says " +
                           (e.compatible ? "compatible" : "incompatible") + " (" + ReasonPhrase(e.reason) +
                           "). The library and this tool do not agree";
        }
        ++(e.compatible ? summary.compatible : summary.incompatible);
        programs.push_back(std::move(program));
    };
    // A disagreement stops the scan: no answer after it could be trusted.
    const auto stop = [&] { return !disagreement.empty() || InterruptGuard::Interrupted(); };
    const Expected<bool> walked = WalkPrograms(folder.native, visitor, stop);
    progress.Finish(programs.size());
    if (!disagreement.empty()) return Failure{disagreement};
    if (InterruptGuard::Interrupted()) return Failure{"interrupted"};
    if (!walked) return walked.failure();

    WriteOut(arguments.Has("--json") ? ScanReportJson(programs, summary) : ScanReportText(programs, summary));
    return summary.incompatible > 0 ? kExitSomeIncompatible : kExitAllCompatible;
}

}  // namespace tavixlist
