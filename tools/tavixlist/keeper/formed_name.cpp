#include "keeper/formed_name.h"

#include "text/utf8_scan.h"

namespace tavixlist {

std::string NeverFormedProblem(std::string_view name) {
    if (name.find('\\') != std::string_view::npos) {
        return "a name with a backslash, behind which the library takes the name from a path";
    }
    // The platform's wide file names always convert to well-formed UTF-8.
    for (std::string_view rest = name; !rest.empty();) {
        const Utf8Char c = NextUtf8Char(rest);
        if (!c.valid) return "a name that is not UTF-8, as every name the library forms is";
        rest.remove_prefix(c.length);
    }
    return {};
}

}  // namespace tavixlist
