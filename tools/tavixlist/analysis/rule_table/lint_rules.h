// lint's rules, declared once: each rule's name, its severity and one line
// that says what it finds. lint's findings, its --help, the rules of its
// SARIF log, the man page and the list of rules in docs/lint-rules.md all
// come from this table.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tavixlist {

// An error is a line that the library skips or reads otherwise than it is
// written, so that the answers differ from what the line says; a warning is
// a line that is read as written but that is surely not what was meant, or
// whose mistake does not change any answer.
enum class Severity { kWarning, kError };

inline const char *SeverityName(Severity severity) { return severity == Severity::kError ? "error" : "warning"; }

enum class Rule {
    // The list as a whole.
    kListTooLarge,
    kUtf16,
    kByteOrderMark,
    kEmptyList,
    kEndMark,
    // Where a line and its text end.
    kNulByte,
    kBareCrLines,
    kStrayCr,
    // The fields and keys of a line.
    kOddFields,
    kKeySpelling,
    kRepeatedKey,
    // The name.
    kNoExeName,
    kExeNameEmpty,
    kExeNameSpaces,
    kExeNameEncoding,
    kExeNameBackslash,
    kExeNameSlash,
    kExeNameCharacter,
    kExeNameDot,
    kShadowed,
    kNameCase,
    // The bounds.
    kBoundUnreadable,
    kBoundTooLong,
    kBoundSign,
    kBoundDigits,
    kBoundTrailing,
    kMinAboveMax,
    // The cap on a line's findings; stays the last.
    kMoreFindings,
};

struct RuleInfo {
    Rule rule;
    std::string_view name;         // a short fixed name, for scripts: "odd-fields"
    Severity severity;             // what most of its findings are, and its level by default
    std::string_view description;  // what it finds, in one line
    // What its findings of the other severity find, when it has any.
    std::string_view otherwise = {};

    // The severity of the findings that `otherwise` describes.
    Severity other_severity() const { return severity == Severity::kError ? Severity::kWarning : Severity::kError; }
};

// Every rule, in the order of Rule.
std::span<const RuleInfo> AllRules();

const RuleInfo &InfoOf(Rule rule);

inline std::string_view RuleName(Rule rule) { return InfoOf(rule).name; }

// The description, and what the rule's findings of the other severity find:
// "... (warning: a byte 0x1A with only blank bytes after it)".
std::string FullDescription(const RuleInfo &rule);

}  // namespace tavixlist
