#include "answers/check_explanation_windows.h"

#include <cstring>

#include "check/windows/application_steps.h"
#include "check/windows/identity.h"
#include "list/windows/list_file.h"
#include "list/list_names.h"

namespace tavixlist {
namespace {

// The line's text up to any NUL byte: the entry's pairs joined again.
std::string LineText(const BlacklistEntry &entry) {
    std::string text;
    for (int32_t i = 0; i < entry.count; ++i) {
        if (i > 0) text += tavix::kSeparator;
        text.append(entry.keys[i]).append(1, tavix::kSeparator).append(entry.values[i]);
    }
    return text;
}

std::string ListProblemText(const tavix::ListSearch &search) {
    switch (search.problem) {
        case tavix::ListProblem::kNoPlace: return "the library's own path gives no place for a list";
        case tavix::ListProblem::kCannotOpen: return std::strerror(search.open_error);
        case tavix::ListProblem::kCannotRead:
            return search.read_failure == tavix::ReadFailure::kReadError
                       ? "it cannot be read whole: a read error"
                       : "it cannot be read whole: a line of 2 GiB or more, or no memory";
        case tavix::ListProblem::kNone: break;
    }
    return {};
}

}  // namespace

Explanation ExplainCheck(const std::wstring &path, uint64_t version, bool version_given, HMODULE library) {
    Explanation e;
    e.origin = !version_given                                ? VersionOrigin::kRead
               : version == TAVIXVERSIONS_FILE_VERSION_NUMBER ? VersionOrigin::kGivenReadsIt
                                                              : VersionOrigin::kGiven;
    tavix::ApplicationSteps steps(path.c_str(), library);
    const tavix::Verdict verdict = tavix::DecideCompatibility(version, steps);
    e.compatible = verdict.compatible;
    e.reason = verdict.reason;
    e.version = verdict.version;
    // The decision reads the version only for a bound; the report shows it
    // whenever the file has one.
    if (e.version == TAVIXVERSIONS_FILE_VERSION_NUMBER && e.reason != Reason::kNoVersion) {
        e.version = tavix::ReadFileVersion(path.c_str());
    }
    if (!verdict.name) return e;
    e.name = verdict.name.get();

    // Where the library looked for its list, for the report.
    wchar_t list_path[tavix::kPathRoom] = {};
    if (tavix::ListPathBeside(library, list_path)) e.list = list_path;
    if (verdict.reason == Reason::kNoList) {
        e.list_problem = ListProblemText(verdict.search);
        return e;
    }
    if (verdict.reason == Reason::kNotListed) return e;

    e.line_number = verdict.search.line_number;
    e.line_text = LineText(*verdict.search.entry);
    if (verdict.lowest != nullptr) e.lowest = verdict.lowest;
    if (verdict.highest != nullptr) e.highest = verdict.highest;
    return e;
}

}  // namespace tavixlist
