// lint's table of rules, the one source of each rule's name, severity and
// description, and the list of rules in docs/lint-rules.md, which is held to
// it here.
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

// The reference's row of a rule: | `name` | severity | description |, with the
// table's separator escaped.
std::string ReferenceRow(const RuleInfo &rule) {
    std::string row = "| `" + std::string(rule.name) + "` | " + SeverityName(rule.severity) + " | ";
    for (const char c : FullDescription(rule)) {
        if (c == '|') row += '\\';
        row += c;
    }
    return row + " |";
}

// The rows between the reference's markers, which say that they come from the table.
TEST(LintRules, TheReferenceListsEveryRuleAsTheTableDoes) {
    std::ifstream file(TAVIX_LINT_RULES_DOC);
    ASSERT_TRUE(file) << "cannot open " << TAVIX_LINT_RULES_DOC;
    constexpr std::string_view kBegin = "<!-- lint rules: from tools/tavixlist/analysis/rule_table/lint_rules.cpp -->";
    constexpr std::string_view kEnd = "<!-- end of lint rules -->";
    std::string listed;
    bool inside = false;
    bool ended = false;
    for (std::string line; std::getline(file, line);) {
        if (line == kBegin) {
            inside = true;
        } else if (line == kEnd) {
            ended = inside;
            inside = false;
        } else if (inside && line.starts_with("| `")) {
            listed += line + "\n";
        }
    }
    ASSERT_TRUE(ended) << TAVIX_LINT_RULES_DOC " has no list of lint rules between " << kBegin << " and " << kEnd;
    std::string table;
    for (const RuleInfo &rule : AllRules()) table += ReferenceRow(rule) + "\n";
    EXPECT_EQ(listed, table) << "the rows of lint rules in " TAVIX_LINT_RULES_DOC " should read:\n" << table;
}

}  // namespace
}  // namespace tavixlist
