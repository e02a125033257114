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

bool ParseCase(std::string_view text, ListCase &one, std::string &error) {
    const std::string_view answer = TakeLastWord(text);
    const std::string_view version = TakeLastWord(text);
    if (answer != "compatible" && answer != "incompatible") {
        error = "the answer must be compatible or incompatible, not " + QuotedExcerpt(answer);
        return false;
    }
    if (text.empty()) {
        error = "give NAME VERSION " + std::string(answer);
        return false;
    }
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
    if (text.find('\0') != std::string_view::npos) {
        error = "a NUL byte in the name";
        return false;
    }
    if (std::string problem = NeverFormedProblem(text); !problem.empty()) {
        error = problem + ": no answer of the library is decided for it";
        return false;
    }
    one.name = text;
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
        ++number;
        const size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        ListCase one;
        one.line = number;
        if (!ParseCase(line, one, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
        cases.push_back(std::move(one));
    }
    return true;
}

}  // namespace tavixlist
