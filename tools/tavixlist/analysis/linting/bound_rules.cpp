#include "linting/bound_rules.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/char_class.h"
#include "check/compatible_range.h"
#include "check/version_text.h"
#include "linting/bound_text.h"
#include "linting/rule_words.h"
#include "list/entry.h"
#include "list/list_names.h"
#include "text/ascii_text.h"
#include "text/text_display.h"
#include "versions/meant_version.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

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

// How the library reads one bound, and what in its text it does not read;
// the value it reads.
uint64_t CheckBound(std::string_view key, std::string_view text, LineReport &report) {
    const BoundText bound = ReadBoundText(text);
    // Made only for a bound with a finding: most bounds have none.
    const auto what = [&] { return "the " + KeyNamed(key) + " bound " + QuotedExcerpt(text); };
    if (bound.digits == 0) {
        report.Add(Severity::kError, Rule::kBoundUnreadable,
                   what() + " holds no hexadecimal number: it reads as 0, " +
                       (key == tavix::kMinVersionKey ? std::string("so it excludes nothing")
                                                     : std::string("so every version above 0.0.0.0 is incompatible")));
        return bound.value;
    }
    if (bound.significant_digits > 16) {
        report.Add(Severity::kError, Rule::kBoundTooLong,
                   what() + " has " + std::to_string(bound.significant_digits) +
                       " significant digits, more than 16: it reads as " + Described(bound.value));
    }
    if (bound.negative) {
        report.Add(Severity::kError, Rule::kBoundSign,
                   what() + " has a minus sign: it reads as " + Described(bound.value));
    }
    if (bound.significant_digits <= 16 && !bound.negative && bound.digits != 16 &&
        (bound.ignored.empty() || OnlyWhiteSpace(bound.ignored))) {
        const uint64_t meant = ProbablyMeant(bound);
        report.Add(Severity::kWarning, Rule::kBoundDigits,
                   what() + " has " + std::to_string(bound.digits) + (bound.digits == 1 ? " digit" : " digits") +
                       ", not 16: it reads as " + DottedVersion(bound.value) +
                       (meant == bound.value
                            ? "; write all 16 digits, " + PackedHex(meant) + ", to say so"
                            : "; " + PackedHex(meant) + " (" + DottedVersion(meant) + ") was probably meant"));
    }
    if (bound.ignored.empty()) return bound.value;
    if (const std::optional<uint64_t> dotted = ParseDottedVersion(Trimmed(text))) {
        report.Add(Severity::kError, Rule::kBoundTrailing,
                   what() + " is written with dots: the library reads only " + QuotedExcerpt(bound.read) + ", as " +
                       Described(bound.value) + "; write " + PackedHex(*dotted));
    } else if (OnlyWhiteSpace(bound.ignored)) {
        report.Add(Severity::kWarning, Rule::kBoundTrailing,
                   "white space after the digits of " + what() + ": it is ignored");
    } else {
        report.Add(Severity::kError, Rule::kBoundTrailing,
                   "characters after the digits of " + what() + ": the library ignores " + QuotedExcerpt(bound.ignored) +
                       " and reads " + Described(bound.value));
    }
    return bound.value;
}

}  // namespace

LineBounds BoundsOf(const LinePairs &entry) {
    LineBounds bounds;
    if (const std::string_view *lowest = entry.Find(tavix::kMinVersionKey)) {
        bounds.lowest = tavix::ScanVersionText(*lowest).value;
    }
    if (const std::string_view *highest = entry.Find(tavix::kMaxVersionKey)) {
        bounds.highest = tavix::ScanVersionText(*highest).value;
    }
    return bounds;
}

void CheckBounds(const LinePairs &entry, LineReport &report) {
    const std::string_view *lowest = entry.Find(tavix::kMinVersionKey);
    const std::string_view *highest = entry.Find(tavix::kMaxVersionKey);
    // The values as CheckBound read them, the library's reading (BoundsOf).
    LineBounds bounds;
    if (lowest != nullptr) bounds.lowest = CheckBound(tavix::kMinVersionKey, *lowest, report);
    if (highest != nullptr) bounds.highest = CheckBound(tavix::kMaxVersionKey, *highest, report);
    // Judged by the range that the check judges by, so that lint says what
    // show says: "MinVersion" all ones is above every version asked about.
    if (!tavix::CompatibleRangeOf(bounds.lowest, bounds.highest).empty) return;
    if (bounds.highest && *bounds.lowest > *bounds.highest) {
        report.Add(Severity::kError, Rule::kMinAboveMax,
                   "\"MinVersion\" " + Described(*bounds.lowest) + " is above \"MaxVersion\" " +
                       Described(*bounds.highest) + ": every version is incompatible");
    } else {
        report.Add(Severity::kError, Rule::kMinAboveMax,
                   "\"MinVersion\" " + Described(*bounds.lowest) +
                       " is above every version that can be asked about: every version is incompatible");
    }
}

}  // namespace tavixlist
