#include "linting/line_report.h"

namespace tavixlist {

bool LineReport::Keeps(Severity severity) {
    if (show_all_ || (severity == Severity::kError ? errors_ : warnings_).size() < kShown) return true;
    ++(severity == Severity::kError ? hidden_errors_ : hidden_warnings_);
    return false;
}

void LineReport::Add(Severity severity, Rule rule, std::string message) {
    if (!Keeps(severity)) return;
    (severity == Severity::kError ? errors_ : warnings_)
        .push_back(MakeFinding(number_, severity, rule, std::move(message), text_));
}

void LineReport::Finish() {
    size_t shown = 0;
    for (Findings *kept : {&errors_, &warnings_}) {
        for (Finding &finding : *kept) {
            if (!show_all_ && shown == kShown) {
                ++(finding.severity == Severity::kError ? hidden_errors_ : hidden_warnings_);
                continue;
            }
            ++shown;
            findings_.push_back(std::move(finding));
        }
    }
    const size_t hidden = hidden_errors_ + hidden_warnings_;
    if (hidden == 0) return;
    Finding more = MakeFinding(number_, hidden_errors_ > 0 ? Severity::kError : Severity::kWarning, Rule::kMoreFindings,
                               std::to_string(hidden) + " more findings in this line are not shown (" +
                                   std::to_string(hidden_errors_) + (hidden_errors_ == 1 ? " error, " : " errors, ") +
                                   std::to_string(hidden_warnings_) +
                                   (hidden_warnings_ == 1 ? " warning" : " warnings") + "); --all shows them",
                               text_);
    more.hidden_errors = hidden_errors_;
    more.hidden_warnings = hidden_warnings_;
    findings_.push_back(std::move(more));
}

}  // namespace tavixlist
