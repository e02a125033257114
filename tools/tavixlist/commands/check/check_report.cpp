/*
 * Turns the explanation of one check into the report's "label: value" lines. CheckReportText sets
 * the order of the lines, and the helpers above it word the reason, the version and the bounds
 * from the same Explanation. Nothing is decided or printed here: the text is returned, because
 * RunCheck either writes it out or puts it into a failure when the library's answer disagrees with
 * the explanation.
 */
#include "check_report.h"

#include "check/version_text.h"
#include "native/utf16_text_windows.h"
#include "text/reason_phrase.h"
#include "text/text_display.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

std::string Both(uint64_t version) { return DottedVersion(version) + " (" + PackedHex(version) + ")"; }

// Each reason relies on its own optional fields, read without a test: the name for kNotListed,
// `lowest` for kBelowMin, `highest` for kAboveMax.
std::string ReasonDetail(const CheckSubject &subject, const Explanation &e) {
    const std::string version = DottedVersion(e.version);
    // Shows the bound as the number it is read as, not as the list spells it. An absent bound must
    // not be passed, since the optional is dereferenced unchecked.
    const auto bound = [](const std::optional<std::string> &text) {
        return DottedVersion(tavix::ParseVersionText(text->c_str()));
    };
    switch (e.reason) {
        case Reason::kNoVersion:
            return subject.file_exists ? "the file gives no version to judge (a version of 65535.65535.65535.65535 "
                                         "counts as none), so the library answers compatible"
                                       : "there is no such file, so there is no version to judge and the library "
                                         "answers compatible";
        case Reason::kNoName: return "the library forms no file name from the path and answers compatible";
        case Reason::kNoList:
            return (e.list ? Utf8FromUtf16(*e.list) + ": " : std::string()) + e.list_problem +
                   "; without a list every application is compatible";
        case Reason::kNotListed: return "no line of the list has \"ExeName\" " + QuotedExcerpt(*e.name);
        case Reason::kBelowMin: return version + " is below \"MinVersion\" " + bound(e.lowest);
        case Reason::kAboveMax: return version + " is above \"MaxVersion\" " + bound(e.highest);
        case Reason::kInsideRange:
            if (e.lowest && e.highest) return version + " lies from " + bound(e.lowest) + " to " + bound(e.highest);
            if (e.lowest) return version + " is not below " + bound(e.lowest) + " (no \"MaxVersion\")";
            // With both earlier tests failed, only `highest` can be set; a line with neither bound
            // has to come as kNoBounds.
            return version + " is not above " + bound(e.highest) + " (no \"MinVersion\")";
        case Reason::kNoBounds:
            return "the line gives neither \"MinVersion\" nor \"MaxVersion\": every version is compatible";
    }
    // Reached only for a reason that no case names; the detail is then empty.
    return {};
}

// TAVIXVERSIONS_FILE_VERSION_NUMBER is a request to read the file, not a version. If it is still
// in `version` after such a reading, the file gave none, and that is settled before the switch
// could print it as a version.
std::string VersionLine(const Explanation &e) {
    const std::string asked =
        "the given version " + Both(TAVIXVERSIONS_FILE_VERSION_NUMBER) + " asks the library to read it from the file";
    if (e.origin != VersionOrigin::kGiven && e.version == TAVIXVERSIONS_FILE_VERSION_NUMBER) {
        return e.origin == VersionOrigin::kGivenReadsIt ? "none: " + asked + ", and it gives none"
                                                        : "none read from the file";
    }
    switch (e.origin) {
        case VersionOrigin::kRead: return Both(e.version) + ", read from the file";
        case VersionOrigin::kGiven: return Both(e.version) + ", given";
        case VersionOrigin::kGivenReadsIt: return Both(e.version) + ", read from the file: " + asked;
    }
    return {};
}

std::string BoundLine(const std::optional<std::string> &text) {
    if (!text) return "none";
    const uint64_t value = tavix::ParseVersionText(text->c_str());
    return QuotedExcerpt(*text) + ", read as " + PackedHex(value) + " (" + DottedVersion(value) + ")";
}

}  // namespace

std::string CheckReportText(const CheckSubject &subject, const Explanation &e, const NearMisses &nearby) {
    std::string out;
    const auto line = [&out](const std::string &label, const std::string &value) {
        out.append(label).append(": ").append(value).append("\n");
    };
    line("answer", e.compatible ? "compatible" : "incompatible");
    line("reason", std::string(ReasonPhrase(e.reason)) + ": " + ReasonDetail(subject, e));
    line("file", subject.path);
    line("version", VersionLine(e));
    if (e.name) {
        line("name", QuotedExcerpt(*e.name));
        // A path written with forward slashes is not split, so its name would rarely match a line;
        // the note tells why.
        if (e.name->find('/') != std::string::npos) {
            line("note", "only a backslash separates folders for the library, so the whole path is the name");
        }
    }
    // The list is always named: the one the library read, or would read.
    const std::string read =
        e.name && e.reason != Reason::kNoName ? "" : " (not read: the answer came before the list)";
    // The list is named as the user gave it, not by the path of its copy. `read` serves only as a
    // flag here, so that both remarks share one pair of parentheses.
    if (subject.list_file) {
        line("list", *subject.list_file + " (read as a copy beside a copy of the library" +
                         (read.empty() ? std::string(")") : "; not read: the answer came before the list)"));
    } else if (!subject.list_path.empty()) {
        line("list", Utf8FromUtf16(subject.list_path) + read);
    } else {
        line("list", "none: the library's own path gives no place for a list");
    }
    // Line number 0 means that no line of the list decided, so there are no bounds to show.
    if (e.line_number != 0) {
        line("line " + std::to_string(e.line_number), QuotedExcerpt(e.line_text));
        line("MinVersion", BoundLine(e.lowest));
        line("MaxVersion", BoundLine(e.highest));
    }
    // When the name was not listed, the notes are lines that nearly match it; otherwise they are
    // further lines for a name that an earlier line already decided.
    const char *label = e.reason == Reason::kNotListed ? "near miss" : "not read";
    for (const ListLineNote &note : nearby.lines) {
        line(label, "line " + std::to_string(note.line) + " " + QuotedExcerpt(note.text) + ": " + note.why);
    }
    // `more` counts the lines left out of `nearby.lines`, so a shortened list is not taken for a
    // full one.
    if (nearby.more > 0) line(label, std::to_string(nearby.more) + " more lines");
    return out;
}

}  // namespace tavixlist
