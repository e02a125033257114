#include "text/text_display.h"

#include <charconv>
#include <iterator>
#include <limits>

#include "text/plain_run.h"
#include "text/utf8_scan.h"

namespace tavixlist {
namespace {

void AppendHexEscape(std::string &out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const char escape[] = {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
    out.append(escape, sizeof escape);
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// Characters that show nothing or turn the text around: a byte-order mark, the
// zero-width characters and the direction marks.
bool IsInvisible(char32_t code) {
    return code == 0xFEFF || code == 0x00AD || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2060 && code <= 0x2069);
}

}  // namespace

void AppendDisplayBytes(std::string &out, std::string_view bytes) {
    while (!bytes.empty()) {
        // A run of bytes that show as themselves goes in whole.
        const size_t plain = PlainAsciiRun(bytes);
        if (plain > 0) {
            out.append(bytes.data(), plain);
            bytes.remove_prefix(plain);
            continue;
        }
        const Utf8Char c = NextUtf8Char(bytes);
        const auto first = static_cast<unsigned char>(bytes[0]);
        if (!c.valid) {
            AppendHexEscape(out, first);
        } else if (c.code == '\\') {
            out += "\\\\";
        } else if (c.code == '"') {
            out += "\\\"";
        } else if (c.code == '\t') {
            out += "\\t";
        } else if (c.code == '\r') {
            out += "\\r";
        } else if (c.code == '\n') {
            out += "\\n";
        } else if (IsControl(c.code) || IsInvisible(c.code)) {
            for (size_t i = 0; i < c.length; ++i) AppendHexEscape(out, static_cast<unsigned char>(bytes[i]));
        } else {
            out.append(bytes.data(), c.length);
        }
        bytes.remove_prefix(c.length);
    }
}

std::string DisplayBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendDisplayBytes(out, bytes);
    return out;
}

std::string Quoted(std::string_view bytes) {
    std::string quoted(1, '"');
    AppendDisplayBytes(quoted, bytes);
    quoted += '"';
    return quoted;
}

std::string QuotedArgument(std::string_view argument) {
    std::string quoted(1, '"');
    quoted.append(argument);
    quoted += '"';
    return quoted;
}

std::string_view Excerpt(std::string_view bytes) {
    if (bytes.size() <= kExcerptBytes) return bytes;
    size_t end = kExcerptBytes;
    // Back to the start of the sequence that the cut would split.
    for (size_t back = 0; back < 3 && (static_cast<unsigned char>(bytes[end]) & 0xC0u) == 0x80u; ++back) --end;
    return bytes.substr(0, end);
}

void AppendQuotedExcerpt(std::string &out, std::string_view bytes) {
    const std::string_view excerpt = Excerpt(bytes);
    out += '"';
    AppendDisplayBytes(out, excerpt);
    out += '"';
    if (excerpt.size() == bytes.size()) return;
    char length[std::numeric_limits<size_t>::digits10 + 1];
    out += "... (";
    out.append(length, std::to_chars(length, std::end(length), bytes.size()).ptr);
    out += " bytes)";
}

std::string QuotedExcerpt(std::string_view bytes) {
    std::string quoted;
    AppendQuotedExcerpt(quoted, bytes);
    return quoted;
}

}  // namespace tavixlist
