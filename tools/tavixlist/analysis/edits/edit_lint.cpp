#include "edits/edit_lint.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace tavixlist {
namespace {

// The findings told, "line 3: message [rule]" each ("message [rule]" for the
// list as a whole); past a few, only counted, so that a refusal stays short.
class Told {
public:
    void Add(const Finding &finding) {
        if (++count_ > kShown) return;
        if (!text_.empty()) text_ += "; ";
        if (finding.line > 0) text_ += "line " + std::to_string(finding.line) + ": ";
        text_ += finding.message + " [" + std::string(RuleName(finding.rule)) + "]";
    }
    std::string Text() const {
        return count_ <= kShown ? text_ : text_ + "; and " + std::to_string(count_ - kShown) + " more";
    }

private:
    static constexpr size_t kShown = 5;
    std::string text_;
    size_t count_ = 0;
};

}  // namespace

std::string ReadingDifferences(const LintResult &lint) {
    // The rules whose findings say that the library's lines are not the ones
    // that the file shows.
    constexpr Rule kRules[] = {Rule::kUtf16, Rule::kBareCrLines};
    Told told;
    for (const Finding &finding : lint.findings) {
        if (std::find(std::begin(kRules), std::end(kRules), finding.rule) != std::end(kRules)) told.Add(finding);
    }
    return told.Text();
}

std::string ErrorsAdded(const LintResult &before, const LintResult &after, const std::vector<size_t> &lines) {
    std::set<std::pair<size_t, Rule>> broken;  // the errors before, by line and rule
    for (const Finding &finding : before.findings) {
        if (finding.severity == Severity::kError) broken.emplace(finding.line, finding.rule);
    }
    std::vector<size_t> looked_at = lines;
    std::sort(looked_at.begin(), looked_at.end());
    Told told;
    for (const Finding &finding : after.findings) {
        if (finding.severity != Severity::kError || finding.rule == Rule::kMoreFindings) continue;
        if (!std::binary_search(looked_at.begin(), looked_at.end(), finding.line)) continue;
        if (!broken.contains({finding.line, finding.rule})) told.Add(finding);
    }
    return told.Text();
}

}  // namespace tavixlist
