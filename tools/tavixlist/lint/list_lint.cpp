#include "lint/list_lint.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "lint/line_rules.h"
#include "list/list_names.h"
#include "list/list_reader.h"
#include "lint/text_mode_source.h"
#include "text/ascii_text.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr uint64_t kLargestList = (uint64_t{1} << 31) - 1;

// The first bytes of the file, read before the lines; the file goes back to
// its start.
bool PeekStart(std::FILE *raw, std::string &start) {
    char bytes[4];
    const size_t got = std::fread(bytes, 1, sizeof bytes, raw);
    if (std::ferror(raw) || std::fseek(raw, 0, SEEK_SET) != 0) return false;
    start.assign(bytes, got);
    return true;
}

bool FileSize(std::FILE *raw, uint64_t &size) {
#ifdef _WIN32
    if (_fseeki64(raw, 0, SEEK_END) != 0) return false;
    const int64_t end = _ftelli64(raw);
#else
    if (fseeko(raw, 0, SEEK_END) != 0) return false;
    const int64_t end = ftello(raw);
#endif
    if (end < 0 || std::fseek(raw, 0, SEEK_SET) != 0) return false;
    size = static_cast<uint64_t>(end);
    return true;
}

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

// A 0x1A that is the file's last byte changes nothing; one with anything
// behind it hides that from the library.
bool CheckEndMark(TextModeSource &source, std::string_view line_text, Findings &findings, std::string &failure) {
    TextModeSource::Ignored ignored;
    if (!source.MeasureIgnored(ignored)) {
        failure = std::strerror(errno);
        return false;
    }
    if (ignored.bytes == 0) return true;
    const bool hides_text = ignored.lines_with_text > 0;
    std::string message = "byte 0x1A: the library stops reading the list here and ignores the " +
                          std::to_string(ignored.bytes) + (ignored.bytes == 1 ? " byte" : " bytes") + " after it";
    message += hides_text ? ", " + std::to_string(ignored.lines_with_text) +
                                (ignored.lines_with_text == 1 ? " line" : " lines") + " with text among them"
                          : " (blank)";
    findings.push_back(MakeFinding(source.EndMarkLine(), hides_text ? Severity::kError : Severity::kWarning,
                                   Rule::kEndMark, std::move(message), line_text));
    return true;
}

}  // namespace

bool LintList(std::FILE *raw, LintResult &result, std::string &failure, const LintOptions &options) {
    result = LintResult{};
    uint64_t size = 0;
    std::string start;
    if (!FileSize(raw, size) || !PeekStart(raw, start)) {
        failure = std::strerror(errno);
        return false;
    }
    if (size > kLargestList) {
        // The list's format keeps its positions and line lengths in signed
        // 32-bit numbers; this library reads such a file forwards to its end
        // on every lookup, but no list may be that large.
        result.findings.push_back(MakeFinding(
            0, Severity::kError, Rule::kListTooLarge,
            "the list holds " + std::to_string(size) +
                " bytes, 2 GiB or more: larger than a list may be, as its positions and line lengths are signed "
                "32-bit numbers, and every lookup would read all of it; it is not read further here",
            ""));
        result.errors = 1;
        return true;
    }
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

    TextModeSource source(raw);
    tavix::ListReader reader(&source, TextModeSource::Read);
    if (!reader.ok()) throw std::bad_alloc();

    LineRules rules(options.show_all);
    size_t next_nul = 0;
    bool end_mark_seen = false;
    bool any_text = false;
    bool ok = true;
    for (;;) {
        tavix::ByteView line{};
        const tavix::LineStatus status = reader.ReadLine(&line);
        if (status == tavix::LineStatus::kEnd) break;
        if (status == tavix::LineStatus::kFailed) {
            // The reader stops on a read error, on a line longer than
            // kMaxLineLength, and when memory runs out; the library then takes
            // the list as missing.
            if (source.OutOfMemory()) throw std::bad_alloc();
            failure = std::ferror(raw) ? std::strerror(errno) : "a line too long for the library, or out of memory";
            ok = false;
            break;
        }
        const size_t number = ++result.lines;
        const std::string_view text(line.data, line.size);
        // The source has delivered every byte of this line, so it knows its NULs.
        const auto &nul_lines = source.LinesWithNul();
        const bool has_nul = next_nul < nul_lines.size() && nul_lines[next_nul] == number;
        if (has_nul) ++next_nul;
        any_text = any_text || !Trimmed(text).empty() || has_nul;
        if (!utf16) {
            if (number == 1) CheckStart(start, text, result.findings);
            rules.Check(number, text, has_nul, result.findings);
        }
        // In UTF-16 a byte 0x1A is half of a character, and the one finding
        // about the encoding says all there is to say.
        if (!utf16 && source.StoppedAtEndMark() && source.EndMarkLine() == number) {
            end_mark_seen = true;
            if (!CheckEndMark(source, text, result.findings, failure)) {
                ok = false;
                break;
            }
        }
    }
    if (!ok) return false;
    // A 0x1A at the start of a line: the reader gives no line for it. When
    // it hides anything, its line is counted, so that its finding lies in the
    // count; a closing 0x1A on a line of its own adds no line.
    const size_t lines_read = result.lines;
    if (!utf16 && source.StoppedAtEndMark() && !end_mark_seen) {
        const size_t before = result.findings.size();
        if (!CheckEndMark(source, "", result.findings, failure)) return false;
        if (result.findings.size() > before) result.lines = std::max(result.lines, source.EndMarkLine());
    }
    if (!any_text && !utf16) {
        result.findings.push_back(
            MakeFinding(0, Severity::kWarning, Rule::kEmptyList,
                        "the list has no entries (" +
                            std::string(size == 0         ? "no bytes"
                                        : lines_read == 0 ? "nothing before the byte 0x1A that ends it"
                                                          : "only empty lines") +
                            "): the library finds no line for any application, so every application is compatible",
                        ""));
    }
    // Within a line, errors come first and the count of those not shown
    // last; the list as a whole comes before its lines.
    const auto rank = [](const Finding &finding) {
        return finding.rule == Rule::kMoreFindings ? 2 : finding.severity == Severity::kError ? 0 : 1;
    };
    std::stable_sort(result.findings.begin(), result.findings.end(), [&](const Finding &a, const Finding &b) {
        if (a.line != b.line) return a.line < b.line;
        return rank(a) < rank(b);
    });
    for (const Finding &finding : result.findings) {
        if (finding.rule == Rule::kMoreFindings) {
            result.errors += finding.hidden_errors;
            result.warnings += finding.hidden_warnings;
        } else {
            ++(finding.severity == Severity::kError ? result.errors : result.warnings);
        }
    }
    return true;
}

}  // namespace tavixlist
