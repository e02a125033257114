// The rules that lint applies to each line of the list, judged with the
// core's own grammar (tavix::ParseEntry) and bound reading
// (ParseVersionText), so that lint sees each line as the library does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "TavixVersions.h"
#include "lint/lint_finding.h"

namespace tavixlist {

class LineReport;

class LineRules {
public:
    // `show_all`: every finding of a line, not only the first 16.
    explicit LineRules(bool show_all = false) : show_all_(show_all) {}

    // `text` is the line as the library reads it (up to its first NUL byte, no
    // line end); `has_nul` tells whether a NUL byte cut it there. Lines must
    // come in order: a line is compared with the lines before it.
    void Check(size_t number, std::string_view text, bool has_nul, Findings &findings);

private:
    void CheckLine(size_t number, std::string_view text, bool has_nul, LineReport &report);

    struct Bounds {
        std::optional<uint64_t> lowest;
        std::optional<uint64_t> highest;
        bool operator==(const Bounds &) const = default;
    };
    // The bounds that the check reads from `entry`.
    static Bounds BoundsOf(const BlacklistEntry &entry);
    struct FirstLine {
        size_t number;
        Bounds bounds;
    };
    bool show_all_;
    // The first line for each "ExeName" value: the only one the check reads.
    std::unordered_map<std::string, FirstLine> first_lines_;
    // The first line for each "ExeName" value in lower case.
    std::unordered_map<std::string, size_t> folded_names_;
};

}  // namespace tavixlist
