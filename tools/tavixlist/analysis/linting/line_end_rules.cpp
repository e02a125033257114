#include "linting/line_end_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/owned.h"
#include "list/entry.h"
#include "list/list_names.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

// The pieces of a line between its bare CRs, and the entry of each.
struct MeantLines {
    std::vector<std::string_view> meant;
    std::vector<tavix::OwnedEntry> entries;
    size_t meant_entries = 0;
};

MeantLines SplitAtCarriageReturns(std::string_view text) {
    MeantLines lines;
    for (size_t begin = 0; begin <= text.size();) {
        const size_t cr = std::min(text.find('\r', begin), text.size());
        if (cr > begin) {
            lines.meant.push_back(text.substr(begin, cr - begin));
            const std::string copy(lines.meant.back());
            lines.entries.emplace_back(tavix::ParseEntry(copy.c_str()));
            if (lines.entries.back()) ++lines.meant_entries;
        }
        begin = cr + 1;
    }
    return lines;
}

// Line ends of a bare CR: the library sees no line end at all, so several
// lines that were meant are one line to it. The one finding for that line
// says which of the meant entries are lost. A CR inside a value (a note that
// holds one) makes no meant lines: only two or more pieces between the CRs
// that are entries of their own do.
bool CheckBareCrLines(std::string_view text, const std::string_view *found, LineReport &report) {
    const MeantLines split = SplitAtCarriageReturns(text);
    const std::vector<std::string_view> &meant = split.meant;
    const std::vector<tavix::OwnedEntry> &entries = split.entries;
    if (split.meant_entries < 2) return false;

    // The one name the library finds this line by, when it is one of the
    // meant names; every other meant entry is lost.
    bool found_meant = false;
    std::string lost;
    size_t lost_count = 0;
    for (const tavix::OwnedEntry &entry : entries) {
        const char *name = entry ? tavix::FindValue(entry.get(), tavix::kExeNameKey) : nullptr;
        if (name == nullptr) continue;
        if (!found_meant && found != nullptr && *found == name) {
            found_meant = true;
            continue;
        }
        if (++lost_count <= 5) lost += (lost.empty() ? "" : ", ") + QuotedExcerpt(name);
    }
    if (lost_count > 5) lost += " and " + std::to_string(lost_count - 5) + " more";
    std::string message =
        "the lines end in a bare carriage return (0x0D) without a line feed: the library sees no "
        "line end and reads " +
        std::to_string(meant.size()) + " lines as this one line";
    if (found_meant) message += ", which it finds only by the \"ExeName\" " + QuotedExcerpt(*found);
    message += lost_count > 0 ? "; the entries for " + lost + " are lost"
               : found_meant  ? std::string("; the entries of the other lines are lost")
                              : std::string("; their entries are lost");
    message += " (save the list with CR LF or LF line ends)";
    report.Add(Severity::kError, Rule::kBareCrLines, std::move(message));
    return true;
}

}  // namespace

void CheckNul(bool has_nul, LineReport &report) {
    if (!has_nul) return;
    report.Add(Severity::kError, Rule::kNulByte,
               "NUL byte in the line: the library reads the line only up to it and ignores the rest");
}

bool JoinsMeantLines(std::string_view text) {
    return text.find('\r') != std::string_view::npos && SplitAtCarriageReturns(text).meant_entries >= 2;
}

bool CheckCarriageReturns(std::string_view text, const std::string_view *name, LineReport &report) {
    if (text.find('\r') == std::string_view::npos) return false;
    if (CheckBareCrLines(text, name, report)) return true;
    report.Add(Severity::kWarning, Rule::kStrayCr,
               "carriage return not before a line feed: it does not end the line and stays part of its field");
    return false;
}

}  // namespace tavixlist
