#include "lint/line_rules.h"

#include <algorithm>
#include <memory>
#include <new>

#include "TavixVersions.h"
#include "base/char_class.h"
#include "base/owned.h"
#include "check/version_text.h"
#include "lint/bound_text.h"
#include "lint/key_spelling.h"
#include "list/entry.h"
#include "list/list_names.h"
#include "names/name_flaws.h"
#include "text/ascii_text.h"
#include "text/text_display.h"
#include "version/meant_version.h"
#include "version/version_format.h"

namespace tavixlist {

Finding MakeFinding(size_t line, Severity severity, const char *rule, std::string message, std::string_view text) {
    return Finding{line, severity, rule, std::move(message), std::string(Excerpt(text)), text.size()};
}

// The findings of one line, each with the line's number and an excerpt of
// its text. Past a few, the rest are only counted, errors shown before
// warnings so that no error is hidden behind warnings: a line that repeats a
// key thousands of times must not cost thousands of findings.
class LineReport {
public:
    static constexpr size_t kShown = 16;

    LineReport(size_t number, std::string_view text, bool show_all, Findings &findings)
        : number_(number), text_(text), show_all_(show_all), findings_(findings) {}

    // Whether a finding of `severity` would be kept; one that would not is
    // counted here, so that its message need not be made at all.
    bool Keeps(Severity severity) {
        if (show_all_ || (severity == Severity::kError ? errors_ : warnings_).size() < kShown) return true;
        ++(severity == Severity::kError ? hidden_errors_ : hidden_warnings_);
        return false;
    }

    void Add(Severity severity, const char *rule, std::string message) {
        Findings &kept = severity == Severity::kError ? errors_ : warnings_;
        if (!show_all_ && kept.size() == kShown) {
            ++(severity == Severity::kError ? hidden_errors_ : hidden_warnings_);
            return;
        }
        kept.push_back(MakeFinding(number_, severity, rule, std::move(message), text_));
    }

    // The line's findings, errors first; past kShown, one finding that counts
    // the rest, as severe as the worst of them.
    void Finish() {
        size_t shown = 0;
        for (Findings *kept : {&errors_, &warnings_}) {
            for (Finding &finding : *kept) {
                if (!show_all_ && shown == kShown) {
                    ++(finding.severity == Severity::kError ? hidden_errors_ : hidden_warnings_);
                    continue;
                }
                ++shown;
                findings_.push_back(std::move(finding));
            }
        }
        const size_t hidden = hidden_errors_ + hidden_warnings_;
        if (hidden == 0) return;
        Finding more = MakeFinding(
            number_, hidden_errors_ > 0 ? Severity::kError : Severity::kWarning, "more-findings",
            std::to_string(hidden) + " more findings in this line are not shown (" + std::to_string(hidden_errors_) +
                (hidden_errors_ == 1 ? " error, " : " errors, ") + std::to_string(hidden_warnings_) +
                (hidden_warnings_ == 1 ? " warning" : " warnings") + "); --all shows them",
            text_);
        more.hidden_errors = hidden_errors_;
        more.hidden_warnings = hidden_warnings_;
        findings_.push_back(std::move(more));
    }

private:
    size_t number_;
    std::string_view text_;
    bool show_all_;
    Findings &findings_;
    Findings errors_;
    Findings warnings_;
    size_t hidden_errors_ = 0;
    size_t hidden_warnings_ = 0;
};

namespace {

constexpr std::string_view kKnownKeys[] = {tavix::kExeNameKey, tavix::kMinVersionKey, tavix::kMaxVersionKey};

std::string Name(std::string_view key) {
    std::string name(1, '"');
    name.append(key);
    name += '"';
    return name;
}

// "0001000200030004 (1.2.3.4)"
std::string Described(uint64_t version) { return PackedHex(version) + " (" + DottedVersion(version) + ")"; }

// A key that is meant to be one of the list's own keys but is not spelt
// exactly so: the library ignores it, and the name or bound with it.
void CheckKeySpelling(std::string_view key, LineReport &report) {
    const std::optional<KeyMisspelling> misspelt = MisspeltKey(key);
    if (!misspelt) return;
    report.Add(Severity::kError, "key-spelling",
               "key " + QuotedExcerpt(key) + " is not " + Name(misspelt->meant) + " (" + misspelt->how +
                   "): the library ignores it");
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
        if (!report.Keeps(matters ? Severity::kError : Severity::kWarning)) continue;
        report.Add(matters ? Severity::kError : Severity::kWarning, "repeated-key",
                   "key " + QuotedExcerpt(key) + " stands again: only its first value " + QuotedExcerpt(first) +
                       " counts, " + QuotedExcerpt(entry.values[i]) + " is ignored");
    }
}

void CheckExeNameValue(std::string_view name, LineReport &report) {
    for (NameFlaw &flaw : NameFlawsOf(name)) {
        if (flaw.rule != nullptr) report.Add(flaw.severity, flaw.rule, std::move(flaw.words));
    }
}

uint64_t SumOfParts(uint64_t version) {
    return (version >> 48 & 0xFFFF) + (version >> 32 & 0xFFFF) + (version >> 16 & 0xFFFF) + (version & 0xFFFF);
}

// The 16-digit bound that a bound of another number of digits most likely
// meant: a short decimal major version (MeantMajorVersion), or else its
// digits as the major part (up to 4 digits), padded with zeros on the right,
// cut to the first 16, or read as they stand, whichever gives the smallest
// parts. Version parts are small numbers; a reading that shifts them into the
// wrong places makes them large.
uint64_t ProbablyMeant(const BoundText &bound) {
    const uint64_t read = bound.value;
    if (const std::optional<uint64_t> major = MeantMajorVersion(bound.read)) return *major;
    std::vector<uint64_t> candidates;
    if (bound.digits < 16) {
        if (bound.digits <= 4) candidates.push_back(read << 48);
        candidates.push_back(read << (4 * (16 - bound.digits)));
    } else {
        uint64_t first = 0;
        for (size_t i = 0; i < 16; ++i) first = first << 4 | static_cast<uint64_t>(tavix::HexDigit(bound.read[i]));
        candidates.push_back(first);
    }
    candidates.push_back(read);
    uint64_t best = candidates.front();
    for (const uint64_t candidate : candidates) {
        if (SumOfParts(candidate) < SumOfParts(best)) best = candidate;
    }
    return best;
}

// How the library reads one bound, and what in its text it does not read.
void CheckBound(std::string_view key, std::string_view text, LineReport &report) {
    const BoundText bound = ReadBoundText(text);
    const std::string what = "the " + Name(key) + " bound " + QuotedExcerpt(text);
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
        report.Add(Severity::kError, "bound-sign", what + " has a minus sign: it reads as " + Described(bound.value));
    }
    if (bound.significant_digits <= 16 && !bound.negative && bound.digits != 16 &&
        (bound.ignored.empty() || OnlyWhiteSpace(bound.ignored))) {
        const uint64_t meant = ProbablyMeant(bound);
        report.Add(Severity::kWarning, "bound-digits",
                   what + " has " + std::to_string(bound.digits) + (bound.digits == 1 ? " digit" : " digits") +
                       ", not 16: it reads as " + DottedVersion(bound.value) +
                       (meant == bound.value
                            ? "; write all 16 digits, " + PackedHex(meant) + ", to say so"
                            : "; " + PackedHex(meant) + " (" + DottedVersion(meant) + ") was probably meant"));
    }
    if (bound.ignored.empty()) return;
    if (const std::optional<uint64_t> dotted = ParseDottedVersion(Trimmed(text))) {
        report.Add(Severity::kError, "bound-trailing",
                   what + " is written with dots: the library reads only " + QuotedExcerpt(bound.read) + ", as " +
                       Described(bound.value) + "; write " + PackedHex(*dotted));
    } else if (OnlyWhiteSpace(bound.ignored)) {
        report.Add(Severity::kWarning, "bound-trailing", "white space after the digits of " + what + ": it is ignored");
    } else {
        report.Add(Severity::kError, "bound-trailing",
                   "characters after the digits of " + what + ": the library ignores " + QuotedExcerpt(bound.ignored) +
                       " and reads " + Described(bound.value));
    }
}

// Line ends of a bare CR: the library sees no line end at all, so several
// lines that were meant are one line to it. The one finding for that line
// says which of the meant entries are lost. A CR inside a value (a note that
// holds one) makes no meant lines: only two or more pieces between the CRs
// that are entries of their own do.
bool CheckBareCrLines(std::string_view text, const BlacklistEntry *whole, LineReport &report) {
    std::vector<std::string_view> meant;
    std::vector<tavix::OwnedEntry> entries;
    size_t meant_entries = 0;
    for (size_t begin = 0; begin <= text.size();) {
        const size_t cr = std::min(text.find('\r', begin), text.size());
        if (cr > begin) {
            meant.push_back(text.substr(begin, cr - begin));
            const std::string copy(meant.back());
            entries.emplace_back(tavix::ParseEntry(copy.c_str()));
            if (entries.back()) ++meant_entries;
        }
        begin = cr + 1;
    }
    if (meant_entries < 2) return false;

    // The one name the library finds this line by, when it is one of the
    // meant names; every other meant entry is lost.
    const char *found = whole != nullptr ? tavix::FindValue(whole, tavix::kExeNameKey) : nullptr;
    bool found_meant = false;
    std::string lost;
    size_t lost_count = 0;
    for (const tavix::OwnedEntry &entry : entries) {
        const char *name = entry ? tavix::FindValue(entry.get(), tavix::kExeNameKey) : nullptr;
        if (name == nullptr) continue;
        if (!found_meant && found != nullptr && std::string_view(found) == name) {
            found_meant = true;
            continue;
        }
        if (++lost_count <= 5) lost += (lost.empty() ? "" : ", ") + QuotedExcerpt(name);
    }
    if (lost_count > 5) lost += " and " + std::to_string(lost_count - 5) + " more";
    std::string message =
        "the lines end in a bare carriage return (0x0D) without a line feed: the library sees no "
        "line end and reads " +
        std::to_string(meant.size()) + " lines as this one line";
    if (found_meant) message += ", which it finds only by the \"ExeName\" " + QuotedExcerpt(found);
    message += lost_count > 0  ? "; the entries for " + lost + " are lost"
               : found_meant ? std::string("; the entries of the other lines are lost")
                             : std::string("; their entries are lost");
    message += " (save the list with CR LF or LF line ends)";
    report.Add(Severity::kError, "bare-cr-lines", std::move(message));
    return true;
}

}  // namespace

LineRules::Bounds LineRules::BoundsOf(const BlacklistEntry &entry) {
    Bounds bounds;
    if (const char *lowest = tavix::FindValue(&entry, tavix::kMinVersionKey)) {
        bounds.lowest = tavix::ParseVersionText(lowest);
    }
    if (const char *highest = tavix::FindValue(&entry, tavix::kMaxVersionKey)) {
        bounds.highest = tavix::ParseVersionText(highest);
    }
    return bounds;
}

void LineRules::Check(size_t number, std::string_view text, bool has_nul, Findings &findings) {
    LineReport report(number, text, show_all_, findings);
    CheckLine(number, text, has_nul, report);
    report.Finish();
}

void LineRules::CheckLine(size_t number, std::string_view text, bool has_nul, LineReport &report) {
    if (has_nul) {
        report.Add(Severity::kError, "nul-byte",
                   "NUL byte in the line: the library reads the line only up to it and ignores the rest");
    }
    if (text.empty()) return;  // an empty line is skipped, as it should be
    const std::string line(text);
    tavix::OwnedEntry entry(tavix::ParseEntry(line.c_str()));
    if (text.find('\r') != std::string_view::npos) {
        if (CheckBareCrLines(text, entry.get(), report)) {
            // The library still finds this one line by its "ExeName": the
            // later lines for that name are never read.
            const char *name = entry ? tavix::FindValue(entry.get(), tavix::kExeNameKey) : nullptr;
            if (name != nullptr) first_lines_.try_emplace(name, FirstLine{number, BoundsOf(*entry)});
            return;
        }
        report.Add(Severity::kWarning, "stray-cr",
                   "carriage return not before a line feed: it does not end the line and stays part of its field");
    }
    // A line of white space alone is skipped as an empty line is: nothing is lost.
    if (!entry && Trimmed(text).empty()) return;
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
    const Bounds bounds = BoundsOf(*entry);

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
                           ", which has the same \"ExeName\" " + QuotedExcerpt(name) +
                           ": the check never reads this line" +
                           (same ? std::string(" (a duplicate: its bounds read the same)")
                                 : std::string(", and its bounds differ")));
        } else {
            std::string folded(name);
            for (char &c : folded) c = LowerAscii(c);
            const auto [other, new_name] = folded_names_.try_emplace(std::move(folded), number);
            if (!new_name) {
                const size_t other_line = other->second;
                report.Add(Severity::kWarning, "name-case",
                           "the \"ExeName\" " + QuotedExcerpt(name) + " differs from the one of line " +
                               std::to_string(other_line) +
                               " only in letter case: the library matches names byte for byte, so a host that "
                               "gives the path in another case finds another line, or none");
            }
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
