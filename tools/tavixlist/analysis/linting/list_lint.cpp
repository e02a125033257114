#include "linting/list_lint.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "linting/line_pairs.h"
#include "linting/line_rules.h"
#include "linting/stretches.h"
#include "list/list_names.h"
#include "list/text_mode.h"
#include "list_model/list_model.h"
#include "text/ascii_text.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

// UTF-16 shows as a byte-order mark or, without one, as a NUL byte beside
// each ASCII byte.
bool LooksLikeUtf16(std::string_view start) {
    if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) return true;
    if (start.size() < 4) return false;
    const auto nul = [&](size_t i) { return start[i] == '\0'; };
    return (!nul(0) && nul(1) && !nul(2) && nul(3)) || (nul(0) && !nul(1) && nul(2) && !nul(3));
}

// The mark changes an answer only when it stands before one of the keys
// that the check reads.
void CheckStart(std::string_view start, std::string_view first_line, Findings &findings) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (!start.starts_with(kMark)) return;
    const std::string_view first_key =
        first_line.substr(0, first_line.find(tavix::kSeparator)).substr(std::min(first_line.size(), kMark.size()));
    std::string message = "UTF-8 byte-order mark at the start: the library reads its three bytes as part of the first key";
    Severity severity = Severity::kError;
    if (first_key == tavix::kExeNameKey) {
        message += ", so the first line is never found by \"ExeName\"";
    } else if (first_key == tavix::kMinVersionKey || first_key == tavix::kMaxVersionKey) {
        message += ", so the first line's \"" + std::string(first_key) + "\" is ignored";
    } else {
        severity = Severity::kWarning;
        // Appended piece by piece: GCC 12 sees a false overlap in " " + text.
        message += ' ';
        message += QuotedExcerpt(first_key);
        message += ", which no answer reads";
    }
    findings.push_back(
        MakeFinding(1, severity, Rule::kByteOrderMark, message + "; save the list without it", first_line));
}

// No list may be that large (ListTooLargeWords says why).
Finding TooLarge(uint64_t size) {
    return MakeFinding(0, Severity::kError, Rule::kListTooLarge, ListTooLargeWords(size) + "; it is not read further here",
                       "");
}

// A byte of the lines after a 0x1A that puts no text there: they are told
// apart as blank, or as holding text that the library never reads.
bool ShowsNoText(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == tavix::kEndOfListMark; }

// A 0x1A that is the file's last byte changes nothing; one with anything
// after it hides that from the library. False when nothing lies after it.
bool CheckEndMark(const ListModel &list, std::string_view line_text, Findings &findings) {
    const size_t bytes = list.Raw().size() - list.contents_end - 1;
    if (bytes == 0) return false;
    size_t lines_with_text = 0;
    for (const UnreadLine &line : list.unread) {
        const std::string_view text = list.Raw().substr(line.begin, line.end - line.begin);
        if (!std::all_of(text.begin(), text.end(), ShowsNoText)) {
            ++lines_with_text;
        }
    }
    const bool hides_text = lines_with_text > 0;
    std::string message = "byte 0x1A: the library stops reading the list here and ignores the " +
                          std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes") + " after it";
    message += hides_text ? ", " + std::to_string(lines_with_text) + (lines_with_text == 1 ? " line" : " lines") +
                                " with text among them"
                          : " (blank)";
    findings.push_back(MakeFinding(list.mark_line, hides_text ? Severity::kError : Severity::kWarning, Rule::kEndMark,
                                   std::move(message), line_text));
    return true;
}

// `findings`, in the order of their lines, with the findings of the lines
// `again` (in order) replaced by `judged`, those lines' new findings.
Findings Replaced(Findings findings, const std::vector<size_t> &again, Findings judged) {
    Findings joined;
    joined.reserve(findings.size() + judged.size());
    auto next_again = again.begin();
    auto next_judged = judged.begin();
    // The new findings of the lines before `line`, in their place.
    const auto judged_before = [&](size_t line) {
        while (next_judged != judged.end() && next_judged->line < line) joined.push_back(std::move(*next_judged++));
    };
    for (Finding &finding : findings) {
        judged_before(finding.line);
        while (next_again != again.end() && *next_again < finding.line) ++next_again;
        if (next_again != again.end() && *next_again == finding.line) continue;
        joined.push_back(std::move(finding));
    }
    judged_before(SIZE_MAX);
    return joined;
}

}  // namespace

LintResult LintModel(const ListModel &list, const LintOptions &options) {
    LintResult result;
    const uint64_t size = list.too_large_size != 0 ? list.too_large_size : list.Raw().size();
    if (size >= kListSizeLimit) {
        result.findings.push_back(TooLarge(size));
        result.errors = 1;
        return result;
    }
    const std::string_view start = list.Raw().substr(0, 4);
    const bool utf16 = LooksLikeUtf16(start);
    if (utf16) {
        result.findings.push_back(MakeFinding(
            0, Severity::kError, Rule::kUtf16,
            std::string("the list is UTF-16") +
                (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF") ? " (with a byte-order mark)"
                                                                                : " (without a byte-order mark)") +
                ": the library reads bytes, so every other byte is a NUL that ends its line, and no line is found; "
                "save it as UTF-8 without a byte-order mark",
            ""));
    }

    // Judging a few lines of an edit, the rules hold only the names of those.
    const bool every_line = options.lines == nullptr && !utf16;
    LineRules rules(list, options.show_all, every_line);
    // The lines [begin, end), their findings added to `findings`; whether
    // any of them holds text.
    const auto judge = [&](size_t begin, size_t end, Findings &findings) {
        LinePairs pairs;
        bool any_text = false;
        for (size_t i = begin; i < end; ++i) {
            const ListLine &line = list.lines[i];
            const std::string_view text = list.Text(line);
            any_text = any_text || line.cut_by_nul || !Trimmed(text).empty();
            if (utf16) continue;
            if (line.number == 1) CheckStart(start, text, findings);
            if (options.lines != nullptr &&
                !std::binary_search(options.lines->begin(), options.lines->end(), line.number) &&
                text.find('\r') == std::string_view::npos) {
                continue;
            }
            rules.Check(line, pairs, findings);
        }
        return any_text;
    };
    bool any_text = false;
    const size_t stretches = every_line ? StretchesFor(list.lines.size()) : 1;
    if (stretches == 1) {
        any_text = judge(0, list.lines.size(), result.findings);
    } else {
        // Each stretch of lines on a thread of its own, their findings
        // joined in the order of the lines: the same as in one pass.
        std::vector<Findings> found(stretches);
        std::vector<char> with_text(stretches, 0);
        RunStretches(list.lines.size(), stretches, [&](const Stretch &stretch) {
            with_text[stretch.index] = judge(stretch.begin, stretch.end, found[stretch.index]) ? 1 : 0;
        });
        size_t count = result.findings.size();
        for (const Findings &part : found) count += part.size();
        result.findings.reserve(count);
        for (Findings &part : found) {
            std::move(part.begin(), part.end(), std::back_inserter(result.findings));
            Findings().swap(part);
        }
        any_text = std::find(with_text.begin(), with_text.end(), 1) != with_text.end();
    }
    if (every_line) {
        if (const std::vector<size_t> again = rules.LinesToJudgeAgain(); !again.empty()) {
            Findings judged;
            LinePairs pairs;
            for (const size_t number : again) rules.Check(list.Line(number), pairs, judged);
            result.findings = Replaced(std::move(result.findings), again, std::move(judged));
        }
    }
    result.lines = list.lines.size();
    // In UTF-16 a byte 0x1A is half of a character, and the one finding
    // about the encoding says all there is to say.
    if (!utf16 && list.ended_at_mark) {
        // The line of a 0x1A at the start of a line is no line the library
        // reads; when the mark hides anything, its line is counted, so that
        // its finding lies in the count. A closing 0x1A on a line of its own
        // adds no line.
        const bool own_line = list.mark_line > list.lines.size();
        const std::string_view line_text = own_line ? std::string_view() : list.Text(list.mark_line);
        if (CheckEndMark(list, line_text, result.findings) && own_line) result.lines = list.mark_line;
    }
    if (!any_text && !utf16) {
        result.findings.push_back(
            MakeFinding(0, Severity::kWarning, Rule::kEmptyList,
                        "the list has no entries (" +
                            std::string(size == 0                ? "no bytes"
                                        : list.lines.empty() ? "nothing before the byte 0x1A that ends it"
                                                             : "only empty lines") +
                            "): the library finds no line for any application, so every application is compatible",
                        ""));
    }
    // Within a line, errors come first and the count of those not shown
    // last; the list as a whole comes before its lines.
    const auto rank = [](const Finding &finding) {
        return finding.rule == Rule::kMoreFindings ? 2 : finding.severity == Severity::kError ? 0 : 1;
    };
    const auto before = [&](const Finding &a, const Finding &b) {
        if (a.line != b.line) return a.line < b.line;
        return rank(a) < rank(b);
    };
    // The lines' own findings come in this order already: the sort, and its
    // buffer of as many findings as there are, only for those that do not.
    if (!std::is_sorted(result.findings.begin(), result.findings.end(), before)) {
        std::stable_sort(result.findings.begin(), result.findings.end(), before);
    }
    for (const Finding &finding : result.findings) {
        if (finding.rule == Rule::kMoreFindings) {
            result.errors += finding.hidden_errors;
            result.warnings += finding.hidden_warnings;
        } else {
            ++(finding.severity == Severity::kError ? result.errors : result.warnings);
        }
    }
    return result;
}

}  // namespace tavixlist
