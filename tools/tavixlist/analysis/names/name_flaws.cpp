#include "names/name_flaws.h"

#include <algorithm>
#include <array>

#include "base/char_class.h"
#include "text/ascii_text.h"
#include "text/text_display.h"
#include "text/utf8_scan.h"

namespace tavixlist {
namespace {

// A byte that Windows forbids in a file name: the control bytes and < > : " | ? *.
bool IsForbiddenInNames(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' ||
           c == '?' || c == '*';
}

// Whether a byte is printable ASCII that no flaw is about: not white space,
// not a slash or backslash, not the separator, not forbidden in names.
constexpr auto kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x21; c < 0x7F; ++c) plain[static_cast<size_t>(c)] = true;
    for (const char c : std::string_view("\\/;<>:\"|?*")) plain[static_cast<unsigned char>(c)] = false;
    return plain;
}();

// A name of plain bytes that does not end in a dot has no flaw: most names
// of a large list are told so without the tests for each flaw below.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.back() == '.') return false;
    for (const char c : name) {
        if (!kPlainBytes[static_cast<unsigned char>(c)]) return false;
    }
    return true;
}

NameFlaw Flaw(NameFlawKind kind, Rule rule, std::string words, bool never_formed = false) {
    return NameFlaw{kind, rule, InfoOf(rule).severity, never_formed, std::move(words)};
}

}  // namespace

std::vector<NameFlaw> NameFlawsOf(std::string_view name) {
    std::vector<NameFlaw> flaws;
    if (IsPlainName(name)) return flaws;
    if (name.empty()) {
        flaws.push_back(Flaw(NameFlawKind::kEmpty, Rule::kExeNameEmpty,
                             "empty \"ExeName\" value: it matches only a path that ends in a backslash"));
        return flaws;
    }
    // Made once, and only for a name with a flaw.
    std::string quoted_name;
    const auto quoted = [&]() -> const std::string & {
        if (quoted_name.empty()) quoted_name = QuotedExcerpt(name);
        return quoted_name;
    };
    if (tavix::IsSpace(name.front()) || tavix::IsSpace(name.back())) {
        flaws.push_back(Flaw(NameFlawKind::kSpaceAround, Rule::kExeNameSpaces,
                             "white space around the \"ExeName\" value " + quoted() +
                                 ": it never matches the file name " + QuotedExcerpt(Trimmed(name))));
    }
    // The platform's wide file names always convert to well-formed UTF-8.
    if (!IsUtf8(name)) {
        flaws.push_back(Flaw(NameFlawKind::kNotUtf8, Rule::kExeNameEncoding,
                             "the \"ExeName\" value " + quoted() +
                                 " is not UTF-8: the check compares it with the name in UTF-8, so it never matches "
                                 "(was the list saved in another encoding?)",
                             true));
    }
    if (const size_t backslash = name.rfind('\\'); backslash != std::string_view::npos) {
        flaws.push_back(Flaw(NameFlawKind::kBackslash, Rule::kExeNameBackslash,
                             "backslash in the \"ExeName\" value " + quoted() +
                                 ": a file name is what follows the last backslash of a path, so it never matches; "
                                 "write " +
                                 QuotedExcerpt(name.substr(backslash + 1)),
                             true));
    }
    if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        flaws.push_back(Flaw(NameFlawKind::kSlash, Rule::kExeNameSlash,
                             "forward slash in the \"ExeName\" value " + quoted() +
                                 ": the library takes the file name after the last backslash only, so this matches "
                                 "only a path given with forward slashes and no backslash; write " +
                                 QuotedExcerpt(name.substr(slash + 1))));
    }
    if (name.find(';') != std::string_view::npos) {
        flaws.push_back({NameFlawKind::kSeparator, std::nullopt, Severity::kError, false,
                         "the \"ExeName\" value " + quoted() +
                             " holds the list's separator \";\": in a line it would end the value there, so no line "
                             "can hold this name"});
    }
    // White space at the ends is told above; anything else that no file name
    // on Windows can hold is told here. The library compares the text of the
    // path it is given, not a file, so such a name still matches a path that
    // a host passes in that very form.
    const std::string_view inner = Trimmed(name);
    if (const auto forbidden = static_cast<size_t>(std::find_if(inner.begin(), inner.end(), IsForbiddenInNames) -
                                                   inner.begin());
        forbidden < inner.size()) {
        flaws.push_back(Flaw(NameFlawKind::kForbiddenCharacter, Rule::kExeNameCharacter,
                             "the \"ExeName\" value " + quoted() + " holds " + QuotedExcerpt(inner.substr(forbidden, 1)) +
                                 ", which Windows forbids in file names (< > : \" | ? * and control bytes): no file "
                                 "has this name, so it matches only a path that a host passes in this form"));
    }
    if (name.back() == '.') {
        // Windows opens a path that ends in dots (and spaces) as the file
        // without them, but the library takes the name as the path gives it.
        const size_t kept = name.find_last_not_of(". ");
        const std::string_view file = kept == std::string_view::npos ? std::string_view() : name.substr(0, kept + 1);
        flaws.push_back(Flaw(NameFlawKind::kTrailingDot, Rule::kExeNameDot,
                             "the \"ExeName\" value " + quoted() +
                                 " ends in a dot, which Windows drops from file names: no file has this name, so it "
                                 "matches only a path that a host passes with the dot" +
                                 (file.empty() ? std::string() : ", not the file's own name " + QuotedExcerpt(file))));
    }
    return flaws;
}

}  // namespace tavixlist
