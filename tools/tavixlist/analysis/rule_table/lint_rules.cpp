/*
 * Keeps one constant table of lint rules and answers lookups into it, with no state that changes
 * at run time. A rule's enum value is used directly as its row's index, so a lookup needs no
 * search. That holds only while the table and the enum agree, which the two assertions after the
 * table prove at compile time. AllRules gives a caller every row to walk, InfoOf gives the row of
 * one rule, and FullDescription turns a row into a line of text. The texts are views of string
 * literals, so rows can be passed on by reference and their views kept.
 */
#include "rule_table/lint_rules.h"

#include <array>
#include <cstddef>

namespace tavixlist {
namespace {

using enum Severity;

// A row reads: rule, name, severity, description and, for some rules, a fifth text on findings of
// the other severity. A row without that text leaves it empty, and FullDescription takes this to
// mean that the rule has one severity only. In kEndMark the severity is kError, so its fifth text
// describes warnings.
constexpr RuleInfo kRules[] = {
    {Rule::kListTooLarge, "list-too-large", kError, "a list of 2 GiB or more: it is not read further"},
    {Rule::kUtf16, "utf-16", kError, "the list is UTF-16, with or without a byte-order mark: no line is found"},
    {Rule::kByteOrderMark, "byte-order-mark", kError,
     "a UTF-8 byte-order mark at the start: part of the first key, so that line is not found or its bound is "
     "ignored",
     "a byte-order mark before a first key that no answer reads"},
    {Rule::kEmptyList, "empty-list", kWarning, "no entries at all: every application is compatible"},
    {Rule::kEndMark, "end-mark", kError, "a byte 0x1A with text after it: the library ignores the rest",
     "a byte 0x1A with only blank bytes after it"},
    {Rule::kNulByte, "nul-byte", kError, "a NUL byte: the rest of the line is ignored"},
    {Rule::kBareCrLines, "bare-cr-lines", kError,
     "lines that end in a bare CR: the library reads them as one line, and the entries it loses are named"},
    {Rule::kStrayCr, "stray-cr", kWarning, "a carriage return not before a line feed: part of a field"},
    {Rule::kOddFields, "odd-fields", kError, "an odd number of fields: the line is skipped"},
    {Rule::kKeySpelling, "key-spelling", kError,
     "a key close to \"ExeName\", \"MinVersion\" or \"MaxVersion\" but not it (letter case, white space, "
     "underscores, a byte-order mark, a typing slip, MinVer, MaximumVersion): the library ignores it and what it "
     "carries"},
    {Rule::kRepeatedKey, "repeated-key", kError,
     "\"ExeName\", \"MinVersion\" or \"MaxVersion\" again with another value: only the first counts",
     "any other key again, or the same value again"},
    {Rule::kNoExeName, "no-exename", kWarning, "no \"ExeName\": the check never finds the line"},
    {Rule::kExeNameEmpty, "exename-empty", kWarning,
     "an empty \"ExeName\": it matches only a path that ends in a backslash"},
    {Rule::kExeNameSpaces, "exename-spaces", kError,
     "white space around an \"ExeName\" value: it never matches the name without it"},
    {Rule::kExeNameEncoding, "exename-encoding", kError, "an \"ExeName\" value that is not UTF-8: it never matches"},
    {Rule::kExeNameBackslash, "exename-backslash", kError, "a backslash in an \"ExeName\" value: it never matches"},
    {Rule::kExeNameSlash, "exename-slash", kError,
     "a forward slash in an \"ExeName\" value: it matches only a path with forward slashes"},
    {Rule::kExeNameCharacter, "exename-character", kError,
     "a character Windows forbids in file names (< > : \" | ? * and control bytes) in an \"ExeName\" value: no "
     "file has this name, so it matches only a path given in that form"},
    {Rule::kExeNameDot, "exename-dot", kError,
     "an \"ExeName\" value that ends in a dot: no file has this name, so it matches only a path given with the "
     "dot"},
    {Rule::kShadowed, "shadowed", kError,
     "an earlier line has the same \"ExeName\" and bounds that give other answers: this line's range never takes "
     "effect",
     "a duplicate: the same name, and bounds that give the same answers, however they are written"},
    {Rule::kNameCase, "name-case", kWarning,
     "an \"ExeName\" that differs from an earlier one only in letter case: the library matches byte for byte"},
    {Rule::kBoundUnreadable, "bound-unreadable", kError, "a bound without a hexadecimal number: it reads as 0"},
    {Rule::kBoundTooLong, "bound-too-long", kError, "a bound of more than 16 significant digits"},
    {Rule::kBoundSign, "bound-sign", kError, "a bound with a minus sign"},
    {Rule::kBoundDigits, "bound-digits", kWarning,
     "a bound with other than 16 digits (after an optional 0x): its reading and the 16-digit bound probably meant"},
    {Rule::kBoundTrailing, "bound-trailing", kError,
     "characters after the digits of a bound (a dotted version among them): the library ignores them",
     "only white space after the digits of a bound"},
    {Rule::kMinAboveMax, "min-above-max", kError,
     "\"MinVersion\" above \"MaxVersion\", or \"MinVersion\" all ones, which is above every version that can be "
     "asked about: never compatible"},
    {Rule::kMoreFindings, "more-findings", kError,
     "the count of a line's findings past the first 16, errors among them; errors are never the ones hidden while "
     "a warning is shown, and the totals count them all",
     "the count of a line's findings past the first 16, all of them warnings"},
};

// The table is in the order of Rule, so that a rule is its own index.
constexpr bool InOrder() {
    // With kUtf16 (1) and kByteOrderMark (2) swapped, row 1 would hold the value 2 and the build
    // would stop. A row left out in the middle fails too, since every later row moves up by one.
    for (size_t i = 0; i < std::size(kRules); ++i) {
        if (static_cast<size_t>(kRules[i].rule) != i) return false;
    }
    return true;
}
// Passes even when rows are missing at the end, as those that remain still match their indexes;
// the count below covers that case.
static_assert(InOrder(), "kRules must list every Rule once, in the order of the enum");
// The enum starts at 0, so its last value plus one is the number of rules: kMoreFindings is 27 and
// the table has 28 rows. A rule declared after kMoreFindings would escape this count, so new ones
// go before it.
static_assert(std::size(kRules) == static_cast<size_t>(Rule::kMoreFindings) + 1, "a Rule without its row");

}  // namespace

// The span points at the table itself and stays valid for the whole run.
std::span<const RuleInfo> AllRules() { return kRules; }

// There is no range check: the assertions cover the declared rules, but a Rule cast from some
// other integer would read outside the table.
const RuleInfo &InfoOf(Rule rule) { return kRules[static_cast<size_t>(rule)]; }

std::string FullDescription(const RuleInfo &rule) {
    std::string text(rule.description);
    // For kNulByte this is skipped and the description stands alone; for kShadowed, an error, the
    // text after it opens with "(warning: ".
    if (!rule.otherwise.empty()) {
        text += " (";
        text += SeverityName(rule.other_severity());
        text += ": ";
        text += rule.otherwise;
        text += ')';
    }
    return text;
}

}  // namespace tavixlist
