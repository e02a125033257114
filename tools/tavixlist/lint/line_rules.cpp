#include "lint/line_rules.h"

#include <algorithm>
#include <memory>
#include <new>

#include "TavixVersions.h"
#include "base/char_class.h"
#include "base/owned.h"
#include "check/version_text.h"
#include "lint/bound_text.h"
#include "list/entry.h"
#include "list/list_names.h"
#include "text/ascii_text.h"
#include "text/text_display.h"
#include "text/utf8_scan.h"
#include "version/version_format.h"

namespace tavixlist {

// The findings of one line, each with the line's number and text. Past a
// few, the rest are only counted: a line that repeats a key thousands of
// times must not cost thousands of copies of itself.
class LineReport {
public:
    static constexpr size_t kShown = 16;

    LineReport(size_t number, std::string_view text, Findings &findings)
        : number_(number), text_(text), findings_(findings) {}

    void Add(Severity severity, const char *rule, std::string message) {
        if (shown_ == kShown) {
            ++more_;
            if (severity == Severity::kError) more_severity_ = Severity::kError;
            return;
        }
        ++shown_;
        findings_.push_back(Finding{number_, severity, rule, std::move(message), std::string(text_)});
    }

    // One last finding for those only counted, as severe as the worst of them.
    void Finish() {
        if (more_ == 0) return;
        findings_.push_back(Finding{number_, more_severity_, "more-findings",
                                    std::to_string(more_) + " more findings in this line are not shown",
                                    std::string(text_)});
    }

private:
    size_t number_;
    std::string_view text_;
    Findings &findings_;
    size_t shown_ = 0;
    size_t more_ = 0;
    Severity more_severity_ = Severity::kWarning;
};

namespace {

constexpr std::string_view kKnownKeys[] = {tavix::kExeNameKey, tavix::kMinVersionKey, tavix::kMaxVersionKey};
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

using tavix::IsSpace;

std::string Name(std::string_view key) {
    std::string name(1, '"');
    name.append(key);
    name += '"';
    return name;
}

// "0001000200030004 (1.2.3.4)"
std::string Described(uint64_t version) { return PackedHex(version) + " (" + DottedVersion(version) + ")"; }


// A key that is meant to be one of the list's own keys but is not spelt
// exactly so: the library ignores it.
void CheckKeySpelling(std::string_view key, LineReport &report) {
    std::string_view core = key;
    std::string how;
    if (core.starts_with(kUtf8Mark)) {
        core.remove_prefix(kUtf8Mark.size());
        how = "a byte-order mark before it";
    }
    const std::string_view trimmed = Trimmed(core);
    if (trimmed.size() != core.size()) how += std::string(how.empty() ? "" : ", ") + "white space around it";
    for (const std::string_view known : kKnownKeys) {
        if (key == known || !EqualIgnoringAsciiCase(trimmed, known)) continue;
        if (trimmed != known) how += std::string(how.empty() ? "" : ", ") + "letter case counts";
        report.Add(Severity::kError, "key-spelling",
                   "key " + Quoted(key) + " is not " + Name(known) + " (" + how + "): the library ignores it");
        return;
    }
}

// Whether two values of one key say different things to the check.
bool ValuesDiffer(std::string_view key, const char *first, const char *again) {
    if (key == tavix::kMinVersionKey || key == tavix::kMaxVersionKey) {
        return tavix::ParseVersionText(first) != tavix::ParseVersionText(again);
    }
    return std::string_view(first) != std::string_view(again);
}

void CheckRepeatedKeys(const BlacklistEntry &entry, LineReport &report) {
    std::unordered_map<std::string_view, int32_t> first_pair;
    for (int32_t i = 0; i < entry.count; ++i) {
        const std::string_view key = entry.keys[i];
        const auto [where, inserted] = first_pair.emplace(key, i);
        if (inserted) continue;
        const char *first = entry.values[where->second];
        const bool known = std::find(std::begin(kKnownKeys), std::end(kKnownKeys), key) != std::end(kKnownKeys);
        const bool matters = known && ValuesDiffer(key, first, entry.values[i]);
        report.Add(matters ? Severity::kError : Severity::kWarning, "repeated-key",
                   "key " + Quoted(key) + " stands again: only its first value " + Quoted(first) + " counts, " +
                       Quoted(entry.values[i]) + " is ignored");
    }
}

void CheckExeNameValue(std::string_view name, LineReport &report) {
    if (name.empty()) {
        report.Add(Severity::kWarning, "exename-empty",
                   "empty \"ExeName\" value: it matches only a path that ends in a backslash");
        return;
    }
    if (IsSpace(name.front()) || IsSpace(name.back())) {
        report.Add(Severity::kError, "exename-spaces",
                   "white space around the \"ExeName\" value " + Quoted(name) + ": it never matches the file name " +
                       Quoted(Trimmed(name)));
    }
    for (std::string_view rest = name; !rest.empty();) {
        const Utf8Char c = NextUtf8Char(rest);
        if (!c.valid) {
            report.Add(Severity::kError, "exename-encoding",
                       "the \"ExeName\" value " + Quoted(name) +
                           " is not UTF-8: the check compares it with the name in UTF-8, so it never matches "
                           "(was the list saved in another encoding?)");
            break;
        }
        rest.remove_prefix(c.length);
    }
    const size_t backslash = name.rfind('\\');
    if (backslash != std::string_view::npos) {
        report.Add(Severity::kError, "exename-backslash",
                   "backslash in the \"ExeName\" value " + Quoted(name) +
                       ": a file name is what follows the last backslash of a path, so it never matches; write " +
                       Quoted(name.substr(backslash + 1)));
    }
}

// How the library reads one bound, and what in its text it does not read.
void CheckBound(std::string_view key, std::string_view text, LineReport &report) {
    const BoundText bound = ReadBoundText(text);
    const std::string what = "the " + Name(key) + " bound " + Quoted(text);
    if (bound.digits == 0) {
        report.Add(Severity::kError, "bound-unreadable",
                   what + " holds no hexadecimal number: it reads as 0, " +
                       (key == tavix::kMinVersionKey ? std::string("so it excludes nothing")
                                           : std::string("so every version above 0.0.0.0 is incompatible")));
        return;
    }
    if (bound.significant_digits > 16) {
        report.Add(Severity::kError, "bound-too-long",
                   what + " has " + std::to_string(bound.significant_digits) +
                       " significant digits, more than 16: it reads as " + Described(bound.value));
    }
    if (bound.negative) {
        report.Add(Severity::kError, "bound-sign",
                   what + " has a minus sign: it reads as " + Described(bound.value));
    }
    if (bound.ignored.empty()) return;
    if (const std::optional<uint64_t> dotted = ParseDottedVersion(Trimmed(text))) {
        report.Add(Severity::kError, "bound-trailing",
                   what + " is written with dots: the library reads only " + Quoted(bound.read) + ", as " +
                       Described(bound.value) + "; write " + PackedHex(*dotted));
    } else if (OnlyWhiteSpace(bound.ignored)) {
        report.Add(Severity::kWarning, "bound-trailing",
                   "white space after the digits of " + what + ": it is ignored");
    } else {
        report.Add(Severity::kError, "bound-trailing",
                   "characters after the digits of " + what + ": the library ignores " + Quoted(bound.ignored) +
                       " and reads " + Described(bound.value));
    }
}

}  // namespace

void LineRules::Check(size_t number, std::string_view text, bool has_nul, Findings &findings) {
    LineReport report(number, text, findings);
    CheckLine(number, text, has_nul, report);
    report.Finish();
}

void LineRules::CheckLine(size_t number, std::string_view text, bool has_nul, LineReport &report) {
    if (has_nul) {
        report.Add(Severity::kError, "nul-byte",
                   "NUL byte in the line: the library reads the line only up to it and ignores the rest");
    }
    if (text.empty()) return;  // an empty line is skipped, as it should be
    if (text.find('\r') != std::string_view::npos) {
        report.Add(Severity::kWarning, "stray-cr",
                   "carriage return not before a line feed: it does not end the line and stays part of its field");
    }

    const std::string line(text);
    tavix::OwnedEntry entry(tavix::ParseEntry(line.c_str()));
    if (!entry) {
        const size_t fields = static_cast<size_t>(std::count(text.begin(), text.end(), tavix::kSeparator)) + 1;
        if (fields % 2 == 0) throw std::bad_alloc();  // an even count is an entry unless memory ran out
        report.Add(Severity::kError, "odd-fields",
                   fields == 1 ? std::string("no \";\" in the line: it is no entry and the library skips it "
                                             "(the list has no comments)")
                               : "odd number of fields (" + std::to_string(fields) +
                                     "): the line is no entry and the library skips it");
        return;
    }

    for (int32_t i = 0; i < entry->count; ++i) CheckKeySpelling(entry->keys[i], report);
    CheckRepeatedKeys(*entry, report);

    const char *lowest = tavix::FindValue(entry.get(), tavix::kMinVersionKey);
    const char *highest = tavix::FindValue(entry.get(), tavix::kMaxVersionKey);
    Bounds bounds;
    if (lowest != nullptr) bounds.lowest = tavix::ParseVersionText(lowest);
    if (highest != nullptr) bounds.highest = tavix::ParseVersionText(highest);

    const char *name = tavix::FindValue(entry.get(), tavix::kExeNameKey);
    if (name == nullptr) {
        report.Add(Severity::kWarning, "no-exename", "no \"ExeName\" key: the check never finds this line");
    } else {
        CheckExeNameValue(name, report);
        const auto [first, inserted] = first_lines_.try_emplace(name, FirstLine{number, bounds});
        if (!inserted) {
            // A later line for the same name is never read by the check. When
            // its bounds differ, the list says a range that never takes
            // effect: an error. A duplicate changes no answer: a warning.
            const bool same = first->second.bounds == bounds;
            report.Add(same ? Severity::kWarning : Severity::kError, "shadowed",
                       "shadowed by line " + std::to_string(first->second.number) +
                           ", which has the same \"ExeName\" " + Quoted(name) + ": the check never reads this line" +
                           (same ? std::string(" (a duplicate: its bounds read the same)")
                                 : std::string(", and its bounds differ")));
        }
    }

    if (lowest != nullptr) CheckBound(tavix::kMinVersionKey, lowest, report);
    if (highest != nullptr) CheckBound(tavix::kMaxVersionKey, highest, report);
    if (bounds.lowest && bounds.highest && *bounds.lowest > *bounds.highest) {
        report.Add(Severity::kError, "min-above-max",
                   "\"MinVersion\" " + Described(*bounds.lowest) + " is above \"MaxVersion\" " +
                       Described(*bounds.highest) + ": every version is incompatible");
    }
}

}  // namespace tavixlist
