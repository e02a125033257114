#include "names/formed_name.h"

#include "names/name_flaws.h"

namespace tavixlist {

std::string NeverFormedProblem(std::string_view name) {
    std::string problem;
    for (const NameFlaw &flaw : NameFlawsOf(name)) {
        if (!flaw.never_formed) continue;
        // A backslash is told before any other: the name is a path's tail.
        if (flaw.kind == NameFlawKind::kBackslash) {
            return "a name with a backslash, after which the library takes the name from a path";
        }
        if (flaw.kind == NameFlawKind::kNotUtf8) problem = "a name that is not UTF-8, as every name the library forms is";
    }
    return problem;
}

}  // namespace tavixlist
