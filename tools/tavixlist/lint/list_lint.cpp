#include "lint/list_lint.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "lint/line_rules.h"
#include "list/list_reader.h"
#include "lint/text_mode_source.h"

namespace tavixlist {
namespace {

void CheckStart(std::string_view start, std::string_view first_line, Findings &findings) {
    if (start.starts_with("\xEF\xBB\xBF")) {
        findings.push_back({1, Severity::kError, "byte-order-mark",
                            "UTF-8 byte-order mark at the start: the library reads its three bytes as part of the "
                            "first key, so the first line is never found by \"ExeName\"; save the list without it",
                            std::string(first_line)});
    } else if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) {
        findings.push_back({1, Severity::kError, "byte-order-mark",
                            "UTF-16 byte-order mark at the start: the library reads the list as bytes, not as UTF-16; "
                            "save it as UTF-8 without a byte-order mark",
                            std::string(first_line)});
    }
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
    findings.push_back({source.EndMarkLine(), hides_text ? Severity::kError : Severity::kWarning, "end-mark",
                        std::move(message), std::string(line_text)});
    return true;
}

}  // namespace

bool LintList(std::FILE *raw, LintResult &result, std::string &failure) {
    result = LintResult{};
    TextModeSource source(raw);
    tavix::ListReader reader(&source, TextModeSource::Read);
    if (!reader.ok()) throw std::bad_alloc();

    LineRules rules;
    size_t next_nul = 0;
    bool end_mark_seen = false;
    bool ok = true;
    for (;;) {
        tavix::ByteView line{};
        const tavix::LineStatus status = reader.ReadLine(&line);
        if (status == tavix::LineStatus::kEnd) break;
        if (status == tavix::LineStatus::kFailed) {
            // The reader stops on a read error, on a line of 2 GiB or more, and
            // when memory runs out; the library then takes the list as missing.
            if (source.OutOfMemory()) throw std::bad_alloc();
            failure = std::ferror(raw) ? std::strerror(errno) : "a line too long for the library, or out of memory";
            ok = false;
            break;
        }
        const size_t number = ++result.lines;
        const std::string_view text(line.data, line.size);
        if (number == 1) CheckStart(source.Start(), text, result.findings);
        // The source has delivered every byte of this line, so it knows its NULs.
        const auto &nul_lines = source.LinesWithNul();
        const bool has_nul = next_nul < nul_lines.size() && nul_lines[next_nul] == number;
        if (has_nul) ++next_nul;
        rules.Check(number, text, has_nul, result.findings);
        if (source.StoppedAtEndMark() && source.EndMarkLine() == number) {
            end_mark_seen = true;
            if (!CheckEndMark(source, text, result.findings, failure)) {
                ok = false;
                break;
            }
        }
    }
    if (!ok) return false;
    // A 0x1A at the start of a line: the reader gives no line for it.
    if (source.StoppedAtEndMark() && !end_mark_seen) {
        if (!CheckEndMark(source, "", result.findings, failure)) return false;
    }
    for (const Finding &finding : result.findings) {
        ++(finding.severity == Severity::kError ? result.errors : result.warnings);
    }
    return true;
}

}  // namespace tavixlist
