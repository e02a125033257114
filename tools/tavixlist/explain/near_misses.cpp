#include "explain/near_misses.h"

#include <algorithm>

#include "lint/key_spelling.h"
#include "list/line_match.h"
#include "list/list_names.h"
#include "list/text_mode.h"
#include "text/ascii_text.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr size_t kShown = 8;

struct Field {
    std::string_view text;
    size_t offset;
};

std::vector<Field> Fields(std::string_view line) {
    std::vector<Field> fields;
    size_t begin = 0;
    for (;;) {
        const size_t separator = line.find(tavix::kSeparator, begin);
        fields.push_back({line.substr(begin, separator - begin), begin});
        if (separator == std::string_view::npos) return fields;
        begin = separator + 1;
    }
}

class Finder {
public:
    Finder(std::string_view name, size_t deciding_line, NearMisses &found)
        : name_(name), deciding_line_(deciding_line), found_(found) {}

    // One raw line; `mark_line` is where the byte 0x1A stands that ends the
    // library's reading before this text, 0 when none does.
    void Look(size_t number, std::string_view text, size_t mark_line) {
        if (deciding_line_ != 0 && number <= deciding_line_) return;
        const std::string why = deciding_line_ == 0 ? WhyNotTaken(text, mark_line) : WhyNotRead(text, mark_line);
        if (why.empty()) return;
        if (found_.lines.size() == kShown) {
            ++found_.more;
            return;
        }
        found_.lines.push_back({number, std::string(text), why});
    }

private:
    // A later line for the same name: exactly what the library would find,
    // by the library's own matching of a line.
    std::string WhyNotRead(std::string_view text, size_t mark_line) {
        if (mark_line != 0) return {};
        const std::string_view library_text = text.substr(0, text.find('\0'));
        constexpr std::string_view kKey = tavix::kExeNameKey;
        if (!tavix::LineMatches({library_text.data(), library_text.size()}, {kKey.data(), kKey.size()},
                                {name_.data(), name_.size()})) {
            return {};
        }
        return "never read: line " + std::to_string(deciding_line_) + " decides for this name";
    }

    std::string WhyNotTaken(std::string_view text, size_t mark_line) {
        const size_t nul = text.find('\0');
        const std::string_view library_text = text.substr(0, nul);
        const std::vector<Field> fields = Fields(text);
        const bool entry = Fields(library_text).size() % 2 == 0;
        std::string_view first_name;
        bool has_first = false;
        for (size_t i = 0; i + 1 < fields.size(); i += 2) {
            const std::string_view key = fields[i].text, value = fields[i + 1].text;
            const bool exact_key = key == tavix::kExeNameKey;
            const std::optional<KeyMisspelling> misspelt = exact_key ? std::nullopt : MisspeltKey(key);
            if (exact_key && !has_first) {
                has_first = true;
                first_name = value;
            }
            if (!exact_key && !(misspelt && misspelt->meant == tavix::kExeNameKey)) continue;
            const std::string_view trimmed = Trimmed(value);
            if (value != name_ && !EqualIgnoringAsciiCase(trimmed, name_)) continue;

            std::vector<std::string> reasons;
            if (mark_line != 0) {
                reasons.push_back("it stands after the byte 0x1A on line " + std::to_string(mark_line) +
                                  ", where the library stops reading the list");
            }
            if (nul != std::string_view::npos && fields[i + 1].offset + value.size() > nul) {
                reasons.push_back("a NUL byte before it ends the line for the library");
            } else if (!entry) {
                reasons.push_back("the line has an odd number of fields, so the library skips it");
            }
            if (misspelt)
                reasons.push_back("key " + QuotedExcerpt(key) + " is not \"ExeName\" (" + misspelt->how + ")");
            if (exact_key && first_name.data() != value.data()) {
                reasons.push_back("the line's first \"ExeName\", " + QuotedExcerpt(first_name) +
                                  ", is the one that counts");
            }
            if (trimmed.size() != value.size())
                reasons.push_back("white space around the name " + QuotedExcerpt(value));
            if (trimmed != name_ && EqualIgnoringAsciiCase(trimmed, name_)) {
                reasons.push_back("letter case counts: " + QuotedExcerpt(trimmed) + " is not " + QuotedExcerpt(name_));
            }
            if (reasons.empty()) continue;
            std::string why;
            for (const std::string &reason : reasons) why += (why.empty() ? "" : "; ") + reason;
            return why;
        }
        return {};
    }

    std::string_view name_;
    size_t deciding_line_;
    NearMisses &found_;
};

}  // namespace

namespace {

size_t ReadRawFile(void *file, char *into, size_t capacity, bool *failed) {
    const size_t got = std::fread(into, 1, capacity, static_cast<std::FILE *>(file));
    if (got == 0 && std::ferror(static_cast<std::FILE *>(file))) *failed = true;
    return got;
}

}  // namespace

bool FindNearMisses(std::FILE *raw, std::string_view name, size_t deciding_line, NearMisses &found) {
    found = NearMisses{};
    Finder finder(name, deciding_line, found);
    std::string line;
    size_t number = 0;
    size_t mark_line = 0;
    // Each line as the library's text mode gives it, up to the byte 0x1A
    // that ends its reading; behind that the raw bytes, as the library never
    // reads them.
    const auto look = [&] {
        ++number;
        std::string_view text = line;
        if (mark_line != 0 && text.ends_with('\r')) text.remove_suffix(1);
        finder.Look(number, text, mark_line);
        line.clear();
    };
    const auto take = [&](std::string_view bytes) {
        for (std::string_view rest = bytes; !rest.empty();) {
            const size_t feed = rest.find('\n');
            line.append(rest.substr(0, feed));
            if (feed == std::string_view::npos) break;
            look();
            rest.remove_prefix(feed + 1);
        }
    };
    char block[64 * 1024];
    tavix::TextModeSource text(raw, ReadRawFile);
    bool failed = false;
    for (size_t got; (got = tavix::TextModeSource::Read(&text, block, sizeof block, &failed)) != 0;) {
        take(std::string_view(block, got));
    }
    if (failed) return false;
    if (text.ended_at_mark()) {
        // The text before the mark is the library's; the rest of its line,
        // and every line after it, is not read.
        finder.Look(number + 1, line, 0);
        line.clear();
        mark_line = number + 1;
        const int64_t behind = static_cast<int64_t>(text.raw_behind_mark());
        if (_fseeki64(raw, _ftelli64(raw) - behind, SEEK_SET) != 0) return false;
        for (size_t got; (got = std::fread(block, 1, sizeof block, raw)) != 0;) take(std::string_view(block, got));
        if (std::ferror(raw)) return false;
    }
    if (!line.empty()) look();
    return true;
}

}  // namespace tavixlist
