// Lint of a large list judges stretches of its lines on threads of their
// own and finds the names that differ only in letter case by a hash of each:
// held to lint of every line one after the other, as lint of an edit's lines
// does, on lists large enough for both and with each kind of finding that
// ties a line to others (letter case, shadowed lines, a line of bare CRs).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "linting/list_lint.h"
#include "list_model/list_model.h"

namespace tavixlist {
namespace {

// `lines` lines of names of their own, with every so often a name that an
// earlier or a later line has in another letter case, a later line of an
// earlier name, a line of bare CRs, a line of many findings and a bad bound.
std::string LargeList(size_t lines) {
    std::string raw;
    char line[160];
    for (size_t i = 0; i < lines; ++i) {
        const auto n = static_cast<unsigned long>(i);
        if (i % 997 == 5) {
            std::snprintf(line, sizeof line, "ExeName;APP%07lu.EXE;MinVersion;0001000000000000\r\n", n / 3);
        } else if (i % 1009 == 7) {
            std::snprintf(line, sizeof line, "ExeName;app%07lu.exe;MaxVersion;0002000000000000\r\n",
                          static_cast<unsigned long>((i + 40000) % lines));
        } else if (i % 1013 == 9) {
            std::snprintf(line, sizeof line, "ExeName;App%07lu.exe;MinVersion;1\r\n", n / 2);
        } else if (i % 4001 == 11) {
            // The name of a line of bare CRs counts for no other line:
            // the third of these names differs only in letter case from the second.
            std::snprintf(line, sizeof line, "ExeName;Joined%lu.exe;MinVersion;1\rExeName;B%lu.exe\rExeName;C%lu.exe\r\n",
                          n, n, n);
        } else if (i % 4001 == 12 || i % 4001 == 14) {
            std::snprintf(line, sizeof line, "ExeName;%s%lu.EXE\r\n", i % 4001 == 12 ? "JOINED" : "joined",
                          static_cast<unsigned long>(i - i % 4001 + 11));
        } else if (i % 5003 == 13) {
            std::snprintf(line, sizeof line,
                          "ExeName;C%lu.exe;x;1;x;2;x;3;x;4;x;5;x;6;x;7;x;8;x;9;x;10;x;11;x;12;x;13;x;14;x;15;x;16;x;17\n", n);
        } else {
            std::snprintf(line, sizeof line, "ExeName;App%07lu.exe;MinVersion;%016lX;MaxVersion;FFFF000000000000\r\n", n,
                          n * 7919);
        }
        raw += line;
    }
    return raw;
}

std::string Shown(const Finding &finding) {
    return std::to_string(finding.line) + " " + std::to_string(static_cast<int>(finding.severity)) + " " +
           std::to_string(static_cast<int>(finding.rule)) + " " + finding.message + " [" + finding.text + "] " +
           std::to_string(finding.length) + " " + std::to_string(finding.hidden_errors) + " " +
           std::to_string(finding.hidden_warnings);
}

TEST(LintModel, JudgesALargeListAsLineAfterLine) {
    for (const size_t lines : {size_t{70000}, size_t{100000}}) {
        const Expected<ListModel> list = BuildListModel(LargeList(lines));
        ASSERT_TRUE(list) << list.failure().message;
        std::vector<size_t> every_line(lines);
        for (size_t i = 0; i < lines; ++i) every_line[i] = i + 1;
        for (const bool show_all : {false, true}) {
            const LintResult whole = LintModel(*list, {.show_all = show_all});
            const LintResult one_by_one = LintModel(*list, {.show_all = show_all, .lines = &every_line});
            EXPECT_EQ(whole.lines, one_by_one.lines);
            EXPECT_EQ(whole.errors, one_by_one.errors);
            EXPECT_EQ(whole.warnings, one_by_one.warnings);
            ASSERT_EQ(whole.findings.size(), one_by_one.findings.size()) << lines << " lines";
            size_t letter_case = 0;
            for (size_t i = 0; i < whole.findings.size(); ++i) {
                ASSERT_EQ(Shown(whole.findings[i]), Shown(one_by_one.findings[i])) << lines << " lines, finding " << i;
                letter_case += whole.findings[i].rule == Rule::kNameCase ? 1 : 0;
            }
            EXPECT_GT(letter_case, lines / 1000) << lines << " lines";
        }
    }
}

}  // namespace
}  // namespace tavixlist
