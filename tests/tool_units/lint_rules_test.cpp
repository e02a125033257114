// lint's table of rules, the one source of each rule's name, severity and
// description, and the README's list of rules, which is held to it here.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "rule_table/lint_rules.h"

namespace tavixlist {
namespace {

TEST(LintRules, EachRuleHasOneRowWithANameAndADescription) {
    std::set<std::string_view> names;
    for (const RuleInfo &rule : AllRules()) {
        EXPECT_EQ(&InfoOf(rule.rule), &rule) << rule.name;
        EXPECT_TRUE(names.insert(rule.name).second) << "two rules named " << rule.name;
        EXPECT_EQ(rule.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string_view::npos)
            << rule.name;
        EXPECT_FALSE(rule.description.empty()) << rule.name;
        EXPECT_EQ(rule.description.find('\n'), std::string_view::npos) << rule.name;
    }
}

// The README's row of a rule: | `name` | severity | description |, with the
// table's separator escaped.
std::string ReadmeRow(const RuleInfo &rule) {
    std::string row = "| `" + std::string(rule.name) + "` | " + SeverityName(rule.severity) + " | ";
    for (const char c : FullDescription(rule)) {
        if (c == '|') row += '\\';
        row += c;
    }
    return row + " |";
}

// The rows between the README's markers, which say that they come from the table.
TEST(LintRules, TheReadmeListsEveryRuleAsTheTableDoes) {
    std::ifstream file(TAVIX_README);
    ASSERT_TRUE(file) << "cannot open " << TAVIX_README;
    constexpr std::string_view kBegin = "<!-- lint rules: from tools/tavixlist/analysis/rule_table/lint_rules.cpp -->";
    constexpr std::string_view kEnd = "<!-- end of lint rules -->";
    std::string readme;
    bool inside = false;
    bool ended = false;
    for (std::string line; std::getline(file, line);) {
        if (line == kBegin) {
            inside = true;
        } else if (line == kEnd) {
            ended = inside;
            inside = false;
        } else if (inside && line.starts_with("| `")) {
            readme += line + "\n";
        }
    }
    ASSERT_TRUE(ended) << "the README has no list of lint rules between " << kBegin << " and " << kEnd;
    std::string table;
    for (const RuleInfo &rule : AllRules()) table += ReadmeRow(rule) + "\n";
    EXPECT_EQ(readme, table) << "the README's rows of lint rules should read:\n" << table;
}

}  // namespace
}  // namespace tavixlist
