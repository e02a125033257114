// tavixlist test LIST CASES [--json]
#include "test_command.h"

#include "cases/list_cases.h"
#include "files/list_loading.h"
#include "json/json_document.h"
#include "output/output.h"
#include "text/reason_phrase.h"
#include "text/text_display.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

// Runs a file of expected answers against a list and reports where the library's answer differs.
// RunTest loads the list, then loads and parses the cases, and has DecideCase answer each one
// before anything is written, so input that cannot be read gives a Failure and no partial report.
// The results are kept in the order of the cases, and both reports pair the two by index. The text
// report shows failing cases, through FailureText, and a total; the JSON one holds every case.
constexpr int kExitAllPass = 0;
constexpr int kExitSomeFail = 1;

const char *AnswerWord(bool compatible) { return compatible ? "compatible" : "incompatible"; }

std::string FailureText(const std::string &list_file, const std::string &cases_file, const ListModel &list,
                        const ListCase &one, const CaseResult &result) {
    std::string text = cases_file + ":" + std::to_string(one.line) + ": fail: " + QuotedExcerpt(one.name) + " " +
                       DottedVersion(one.version) + ": expected " + AnswerWord(one.compatible) +
                       ", the library answers " + AnswerWord(result.compatible) + " (" + ReasonPhrase(result.reason) +
                       ")\n";
    // 0 stands for no deciding line, so the list is asked for a line's text only when there is
    // one.
    if (result.list_line != 0) {
        text += "  deciding line " + list_file + ":" + std::to_string(result.list_line) + ": " +
                QuotedExcerpt(list.Text(result.list_line)) + "\n";
    }
    return text;
}

}  // namespace

Expected<int> RunTest(const ParsedArguments &arguments) {
    const Argument &list_file = arguments.positional[0];
    const Argument &cases_file = arguments.positional[1];
    const Expected<ListModel> loaded = LoadList(list_file);
    if (!loaded) return loaded.failure();
    const ListModel &list = *loaded;
    const Expected<std::string> bytes = LoadBytes(cases_file);
    if (!bytes) return bytes.failure();
    const Expected<std::vector<ListCase>> parsed = ParseCases(*bytes);
    // One bad line ends the run before any case is decided. The list was loaded first, so when
    // both files are bad it is the list's failure that is returned.
    if (!parsed) return Failure{"bad case in " + cases_file.text + ", " + parsed.failure().message};
    const std::vector<ListCase> &cases = *parsed;

    std::vector<CaseResult> results;
    size_t failed = 0;
    for (const ListCase &one : cases) {
        // Exactly one result is added for each case, which keeps results[i] the answer to
        // cases[i].
        results.push_back(DecideCase(list, one));
        // Only the answer counts: a case passes even when the library reaches the expected answer
        // for a reason its writer did not have in mind.
        if (results.back().compatible != one.compatible) ++failed;
    }
    if (arguments.Has("--json")) {
        WriteOut(JsonDocument([&](JsonWriter &json) {
            json.StringMember("list", list_file.text);
            json.StringMember("cases", cases_file.text);
            {
                // The block around this scope closes the array before "passed" and "failed" are
                // written, so that they are members of the document and not of "results".
                const JsonWriter::Scope listed = json.Array("results");
                for (size_t i = 0; i < cases.size(); ++i) {
                    const ListCase &one = cases[i];
                    const CaseResult &result = results[i];
                    const JsonWriter::Scope object = json.Object();
                    json.NumberMember("line", one.line);
                    json.StringMember("name", one.name);
                    json.StringMember("version", DottedVersion(one.version));
                    json.StringMember("expected", AnswerWord(one.compatible));
                    json.StringMember("answer", AnswerWord(result.compatible));
                    json.StringMember("reason", ReasonPhrase(result.reason));
                    // Left out when no line decided the case, so a reader of the JSON must not
                    // count on it.
                    if (result.list_line != 0) json.NumberMember("list_line", result.list_line);
                    json.BoolMember("pass", result.compatible == one.compatible);
                }
            }
            // failed grows at most once a case, so the subtraction cannot wrap: 5 cases with 2
            // failed give 3.
            json.NumberMember("passed", cases.size() - failed);
            json.NumberMember("failed", failed);
        }));
    } else {
        std::string text;
        for (size_t i = 0; i < cases.size(); ++i) {
            if (results[i].compatible != cases[i].compatible)
                text += FailureText(list_file.text, cases_file.text, list, cases[i], results[i]);
        }
        // The wording follows the number of cases, not of passes: "0 of 1 case passes", "1 of 2
        // cases pass".
        text += cases_file.text + ": " + std::to_string(cases.size() - failed) + " of " + std::to_string(cases.size()) +
                (cases.size() == 1 ? " case passes" : " cases pass") + " on " + list_file.text + "\n";
        WriteOut(text);
    }
    // With no cases at all nothing has failed, and the status is 0.
    return failed > 0 ? kExitSomeFail : kExitAllPass;
}

}  // namespace tavixlist
