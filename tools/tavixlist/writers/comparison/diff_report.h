// What a new list changes in the library's answers, written for people and
// as one JSON document: the report of diff and of install.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "comparison/list_diff.h"

namespace tavixlist {

// The report of `diff` and of `install`; the files are named as given.
std::string DiffReportText(std::string_view old_file, std::string_view new_file, const std::vector<NameDiff> &diffs);
std::string DiffReportJson(std::string_view old_file, std::string_view new_file, const std::vector<NameDiff> &diffs);

}  // namespace tavixlist
