// What is wrong with an "ExeName" value, decided in one place for every
// command: lint words each flaw, set refuses the names that lint calls
// errors, and test and diff leave out the names that the library never forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rule_table/lint_rules.h"

namespace tavixlist {

enum class NameFlawKind {
    kEmpty,               // matches only a path that ends in a backslash
    kSpaceAround,         // white space at either end
    kNotUtf8,             // bytes that are no well-formed UTF-8
    kBackslash,           // the library takes the name after the last backslash
    kSlash,               // a forward slash: a folder separator to Windows
    kSeparator,           // the list's ";", which no value read from a line holds
    kForbiddenCharacter,  // a control byte or < > : " | ? *, inside the white space at the ends
    kTrailingDot,         // Windows drops a dot at the end of a file name
};

struct NameFlaw {
    NameFlawKind kind;
    // The lint rule that reports it; none for kSeparator, which lint never
    // meets, since a value read from a line holds no separator.
    std::optional<Rule> rule;
    Severity severity;  // its rule's, as lint reports it; an error for kSeparator
    // The library never forms such a name from a path, so no answer is ever
    // decided by a line for it.
    bool never_formed;
    std::string words;  // what lint says about it, the name quoted in it
};

// Every flaw of `name`, in the order lint reports them; none for a name that
// can match a file. An empty name has that one flaw only.
std::vector<NameFlaw> NameFlawsOf(std::string_view name);

}  // namespace tavixlist
