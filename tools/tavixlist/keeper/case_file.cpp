#include "keeper/case_file.h"

#include "TavixVersions.h"
#include "keeper/formed_name.h"
#include "text/text_display.h"
#include "version/version_format.h"

namespace tavixlist {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The last word of `text` taken off its end.
std::string_view TakeLastWord(std::string_view &text) {
    size_t start = text.size();
    while (start > 0 && !IsBlank(text[start - 1])) --start;
    const std::string_view word = text.substr(start);
    text = Trim(text.substr(0, start));
    return word;
}

// The name in double quotes at the start of `text`, each "" in it standing
// for one ", taken off; false when the quotes do not close it.
bool TakeQuotedName(std::string_view &text, std::string &name, std::string &error) {
    constexpr std::string_view kDoubling = "a quote inside a quoted name is written twice: \"\"";
    // Index 0 is the opening quote, which the caller has already seen.
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            name += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
            name += '"';
            // Steps over the second quote of the pair, which would otherwise be tested as a
            // closing one: "a""b" yields a"b.
            ++i;
        } else if (i + 1 == text.size() || IsBlank(text[i + 1])) {
            text.remove_prefix(i + 1);
            return true;
        } else {
            error = "text right after the closing quote of the name; " + std::string(kDoubling);
            return false;
        }
    }
    error = "the quoted name has no closing quote; " + std::string(kDoubling);
    return false;
}

bool ParseCase(std::string_view text, ListCase &one, std::string &error) {
    // A quoted name keeps its white space; an unquoted one is what the
    // version and the answer leave.
    const bool quoted = text.starts_with('"');
    std::string name;
    if (quoted && !TakeQuotedName(text, name, error)) return false;
    text = Trim(text);
    const std::string_view answer = TakeLastWord(text);
    const std::string_view version = TakeLastWord(text);
    const auto is_answer = [](std::string_view word) { return word == "compatible" || word == "incompatible"; };
    if (!is_answer(answer) && is_answer(version)) {
        error = "a field too many: nothing may follow the answer " + Quoted(version) + ", not " + QuotedExcerpt(answer);
        return false;
    }
    if (!is_answer(answer)) {
        error = "the answer must be compatible or incompatible, not " + QuotedExcerpt(answer);
        return false;
    }
    if (quoted ? version.empty() : text.empty()) {
        error = "give NAME VERSION " + std::string(answer);
        return false;
    }
    if (quoted && !text.empty()) {
        error = "only VERSION and the answer may follow the quoted name, not " + Quoted(text);
        return false;
    }
    if (!quoted) name = text;
    std::string version_error;
    const std::optional<uint64_t> value = ParseVersionArgument(version, version_error);
    if (!value) {
        error = "bad version " + QuotedExcerpt(version) + ": " + version_error;
        return false;
    }
    if (*value == TAVIXVERSIONS_FILE_VERSION_NUMBER) {
        error = "65535.65535.65535.65535 cannot be asked about: it asks the library to read the version from the file";
        return false;
    }
    if (name.find('\0') != std::string::npos) {
        error = "a NUL byte in the name";
        return false;
    }
    if (std::string problem = NeverFormedProblem(name); !problem.empty()) {
        error = problem + ": no answer of the library is decided for it";
        return false;
    }
    one.name = std::move(name);
    one.version = *value;
    one.compatible = answer == "compatible";
    return true;
}

}  // namespace

bool ParseCases(std::string_view text, std::vector<ListCase> &cases, std::string &error) {
    cases.clear();
    // Editors on Windows may begin the file with a UTF-8 byte-order mark; it
    // belongs to no name.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    size_t number = 0;
    while (!text.empty()) {
        // Counted before the skips below, so that comment lines and empty lines are numbered too.
        ++number;
        const size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        // Must come before Trim, since IsBlank does not count CR: left on, it would become part of
        // the last word and the answer would be refused.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        ListCase one;
        one.line = number;
        if (!ParseCase(line, one, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            // The cases read before this line stay in the vector, so a caller must go by the
            // return value.
            return false;
        }
        cases.push_back(std::move(one));
    }
    return true;
}

}  // namespace tavixlist
