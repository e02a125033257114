/*
 * Builds a finding that owns its excerpt yet records the whole line's length; hidden counts stay
 * zero.
 */
#include "linting/lint_finding.h"

#include "text/text_display.h"

namespace tavixlist {

Finding MakeFinding(size_t line, Severity severity, Rule rule, std::string message, std::string_view text) {
    return Finding{line, severity, rule, std::move(message), std::string(Excerpt(text)), text.size()};
}

}  // namespace tavixlist
