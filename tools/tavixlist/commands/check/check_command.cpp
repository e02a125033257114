// tavixlist check PATH [--version V] [--list FILE] [--dll LIBRARY]: the
// library's answer, and its explanation from the same code; the two must
// agree.
#include "check_command.h"

#include <windows.h>

#include "answers/answering_library_windows.h"
#include "answers/check_explanation_windows.h"
#include "check_report.h"
#include "files/list_loading.h"
#include "list_model/list_model.h"
#include "native/utf16_text_windows.h"
#include "near_misses/near_misses.h"
#include "output/interrupt_windows.h"
#include "output/output.h"
#include "text/text_display.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

constexpr int kExitCompatible = 0;
constexpr int kExitIncompatible = 1;

bool FileExists(const std::wstring &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The lines that nearly name the application, or the later lines for it,
// read from the list the library read. Nothing when it cannot be read.
NearMisses LookAround(const std::wstring &list, const Explanation &e) {
    NearMisses found;
    if (!e.name || list.empty() || (e.reason == Reason::kNoList)) return found;
    const Expected<ListModel> model = LoadList(list, Utf8FromUtf16(list));
    if (!model) return found;
    return FindNearMisses(*model, *e.name, e.reason == Reason::kNotListed ? 0 : e.line_number);
}

}  // namespace

Expected<int> RunCheck(const ParsedArguments &arguments) {
    const Argument &path = arguments.positional[0];

    uint64_t version = TAVIXVERSIONS_FILE_VERSION_NUMBER;
    const Argument *given = arguments.Find("--version");
    if (given != nullptr) {
        const Expected<uint64_t> parsed_version = ParseVersionArgument(given->text);
        if (!parsed_version) {
            return UsageFailure("bad version " + QuotedArgument(given->text) + ": " + parsed_version.failure().message);
        }
        version = *parsed_version;
    }

    // Ctrl+C from here on lets the temporary folder go before the tool stops.
    const InterruptGuard guard;
    AnsweringLibrary library;
    const Argument *dll = arguments.Find("--dll");
    const Argument *list = arguments.Find("--list");
    // A list of 2 GiB or more is refused, as every command refuses it,
    // before any copy of it is made; one that cannot be opened is left to
    // the library's own reading, which the report tells.
    if (list != nullptr) {
        if (Expected<void> within = RefuseTooLargeList(list->native, list->text); !within)
            return std::move(within).failure();
    }
    if (Expected<void> loaded = library.LoadAsked(dll != nullptr ? &dll->native : nullptr,
                                                  list != nullptr ? &list->native : nullptr);
        !loaded) {
        return std::move(loaded).failure();
    }
    // The list beside the library, when no copy of one was placed there.
    if (list == nullptr && !library.list_path().empty()) {
        Expected<void> within = RefuseTooLargeList(library.list_path(), Utf8FromUtf16(library.list_path()));
        if (!within) return std::move(within).failure();
    }

    const unsigned char answer = library.Check(path.native.c_str(), version);
    const Explanation explanation = ExplainCheck(path.native, version, given != nullptr, library.module());
    if (InterruptGuard::Interrupted()) return Failure{"interrupted"};
    if (list != nullptr && explanation.reason == Reason::kNoList) {
        // The copy of the list was placed for the library and is gone or
        // unreadable: no answer from any other list is given.
        return Failure{"the library could not read the copy of the list " + list->text + ": " + explanation.list_problem};
    }

    CheckSubject subject{path.text, std::nullopt, FileExists(path.native), library.list_path()};
    if (list != nullptr) subject.list_file = list->text;
    const NearMisses nearby = LookAround(library.list_path(), explanation);
    const std::string report = CheckReportText(subject, explanation, nearby);
    if (answer > 1 || (answer == 1) != explanation.compatible) {
        // The library and the code that explains it have parted: nothing
        // printed here could be trusted.
        return Failure{"TavixVersions.dll answered " + std::to_string(answer) + " (" +
                                    (answer == 1   ? "compatible"
                                     : answer == 0 ? "incompatible"
                                                   : "neither 1 nor 0") +
                                    "), but its explanation says " +
                                    (explanation.compatible ? "compatible" : "incompatible") +
                                    ". The library and this tool do not agree; the explanation was:\n" + report};
    }
    if (!subject.file_exists) {
        WriteErr("tavixlist check: note: there is no file " + path.text +
                 (explanation.reason == Reason::kNoVersion ? std::string("; so no version can be read from it")
                                                           : std::string("; the library answers from the name in "
                                                                         "the path alone")) +
                 "\n");
        // What a shell leaves of an unquoted C:\Tools\Viewer.exe.
        if (path.native.find(L'\\') == std::wstring::npos) {
            WriteErr("tavixlist check: note: PATH holds no backslash, so the name looked up is the whole text " +
                     QuotedArgument(path.text) +
                     ". A shell takes the backslashes out of a Windows path that is not quoted: write it in "
                     "quotes, as in \"C:\\Tools\\Viewer.exe\".\n");
        }
    }
    WriteOut(report);
    return explanation.compatible ? kExitCompatible : kExitIncompatible;
}

}  // namespace tavixlist
