// What a scan found, as text for people and as one JSON document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "answers/check_explanation_windows.h"

namespace tavixlist {

struct ScannedProgram {
    std::string path;                // UTF-8, as the walk formed it
    std::optional<uint64_t> version; // none when the library reads none
    bool compatible = true;
    Reason reason = Reason::kNoName;
    size_t line_number = 0;          // the deciding line, when listed
};

struct ScanSummary {
    std::string folder;              // as given
    std::string list;                // where the library read its list, or empty
    size_t files = 0;                // looked at, programs or not
    size_t compatible = 0;
    size_t incompatible = 0;
    size_t unreadable_folders = 0;
};

// "PATH: incompatible: above "MaxVersion" (2.0.0.0, line 2)" for each program,
// then the list and the counts.
std::string ScanReportText(const std::vector<ScannedProgram> &programs, const ScanSummary &summary);

// {"files": [{"path", "version", "compatible", "reason"}], "summary": {"folder",
// "list", "programs", "compatible", "incompatible", "files_looked_at",
// "unreadable_folders"}}; a version is dotted, or "none".
std::string ScanReportJson(const std::vector<ScannedProgram> &programs, const ScanSummary &summary);

}  // namespace tavixlist
