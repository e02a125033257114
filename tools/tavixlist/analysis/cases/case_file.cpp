#include "cases/case_file.h"

#include "TavixVersions.h"
#include "names/formed_name.h"
#include "text/text_display.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

// What separates the fields of a case line: a space or a tab.
bool SeparatesFields(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && SeparatesFields(text.front())) text.remove_prefix(1);
    while (!text.empty() && SeparatesFields(text.back())) text.remove_suffix(1);
    return text;
}

// The last word of `text` taken off its end.
std::string_view TakeLastWord(std::string_view &text) {
    size_t start = text.size();
    while (start > 0 && !SeparatesFields(text[start - 1])) --start;
    const std::string_view word = text.substr(start);
    text = Trim(text.substr(0, start));
    return word;
}

// The name in double quotes at the start of `text`, each "" in it standing
// for one ", taken off; a failure when the quotes do not close it.
Expected<std::string> TakeQuotedName(std::string_view &text) {
    std::string name;
    constexpr std::string_view kDoubling = "a quote inside a quoted name is written twice: \"\"";
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            name += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
            name += '"';
            ++i;
        } else if (i + 1 == text.size() || SeparatesFields(text[i + 1])) {
            text.remove_prefix(i + 1);
            return name;
        } else {
            return Failure{"text right after the closing quote of the name; " + std::string(kDoubling)};
        }
    }
    return Failure{"the quoted name has no closing quote; " + std::string(kDoubling)};
}

// The case on one line, its number left for the caller.
Expected<ListCase> ParseCase(std::string_view text) {
    // A quoted name keeps its white space; an unquoted one is what the
    // version and the answer leave.
    const bool quoted = text.starts_with('"');
    std::string name;
    if (quoted) {
        Expected<std::string> taken = TakeQuotedName(text);
        if (!taken) return std::move(taken).failure();
        name = std::move(*taken);
    }
    text = Trim(text);
    const std::string_view answer = TakeLastWord(text);
    const std::string_view version = TakeLastWord(text);
    const auto is_answer = [](std::string_view word) { return word == "compatible" || word == "incompatible"; };
    if (!is_answer(answer) && is_answer(version)) {
        return Failure{"a field too many: nothing may follow the answer " + Quoted(version) + ", not " +
                       QuotedExcerpt(answer)};
    }
    if (!is_answer(answer)) {
        return Failure{"the answer must be compatible or incompatible, not " + QuotedExcerpt(answer)};
    }
    if (quoted ? version.empty() : text.empty()) return Failure{"give NAME VERSION " + std::string(answer)};
    if (quoted && !text.empty()) {
        return Failure{"only VERSION and the answer may follow the quoted name, not " + Quoted(text)};
    }
    if (!quoted) name = text;
    const Expected<uint64_t> value = ParseVersionArgument(version);
    if (!value) return Failure{"bad version " + QuotedExcerpt(version) + ": " + value.failure().message};
    if (*value == TAVIXVERSIONS_FILE_VERSION_NUMBER) {
        return Failure{"65535.65535.65535.65535 cannot be asked about: it asks the library to read the version from "
                       "the file"};
    }
    if (name.find('\0') != std::string::npos) return Failure{"a NUL byte in the name"};
    if (std::string problem = NeverFormedProblem(name); !problem.empty()) {
        return Failure{problem + ": no answer of the library is decided for it"};
    }
    ListCase one;
    one.name = std::move(name);
    one.version = *value;
    one.compatible = answer == "compatible";
    return one;
}

}  // namespace

Expected<std::vector<ListCase>> ParseCases(std::string_view text) {
    std::vector<ListCase> cases;
    // Editors on Windows may begin the file with a UTF-8 byte-order mark; it
    // belongs to no name.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        const size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        Expected<ListCase> one = ParseCase(line);
        if (!one) return Failure{"line " + std::to_string(number) + ": " + one.failure().message};
        one->line = number;
        cases.push_back(std::move(*one));
    }
    return cases;
}

}  // namespace tavixlist
