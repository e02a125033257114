#include "near_misses/near_misses.h"


#include "linting/key_spelling.h"
#include "list/list_names.h"
#include "list_model/list_model.h"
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

// The lines that nearly name an application the library did not find.
class Finder {
public:
    Finder(std::string_view name, NearMisses &found) : name_(name), found_(found) {}

    // One raw line; `mark_line` is where the byte 0x1A stands that ends the
    // library's reading before this text, 0 when none does; `entry`: whether
    // the grammar takes the line's text, up to a NUL, for an entry.
    void Look(size_t number, std::string_view text, size_t mark_line, bool entry) {
        const std::string why = WhyNotTaken(text, mark_line, entry);
        if (!why.empty()) Note(found_, number, text, why);
    }

    static void Note(NearMisses &found, size_t number, std::string_view text, std::string why) {
        if (found.lines.size() == kShown) {
            ++found.more;
            return;
        }
        found.lines.push_back({number, std::string(text), std::move(why)});
    }

private:
    std::string WhyNotTaken(std::string_view text, size_t mark_line, bool entry) {
        const size_t nul = text.find('\0');
        const std::vector<Field> fields = Fields(text);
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
    NearMisses &found_;
};

}  // namespace

NearMisses FindNearMisses(const ListModel &list, std::string_view name, size_t deciding_line) {
    NearMisses found;
    if (deciding_line != 0) {
        // The later lines for the same name, which the library never reads.
        if (const ListName *listed = list.Find(name)) {
            for (const size_t number : list.Shadowed(*listed)) {
                Finder::Note(found, number, list.RawText(list.Line(number)),
                             "never read: line " + std::to_string(deciding_line) + " decides for this name");
            }
        }
        return found;
    }
    Finder finder(name, found);
    // Each line as the library reads it, with the bytes after a NUL that it
    // ignores; after the 0x1A that ends its reading, the raw lines it never reads.
    for (const ListLine &line : list.lines) finder.Look(line.number, list.RawText(line), 0, line.is_entry);
    for (const UnreadLine &line : list.unread) {
        // The grammar's count of fields, for text the library never reads.
        const std::string_view text = list.RawText(line);
        const bool entry = Fields(text.substr(0, text.find('\0'))).size() % 2 == 0;
        finder.Look(line.number, text, list.mark_line, entry);
    }
    return found;
}

}  // namespace tavixlist
