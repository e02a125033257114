// tavixlist test LIST CASES [--json]
#include "cli/commands.h"
#include "explain/reason_phrase.h"
#include "keeper/list_cases.h"
#include "keeper/list_input.h"
#include "platform/output.h"
#include "text/json_writer.h"
#include "text/text_display.h"
#include "version/version_format.h"

namespace tavixlist {
namespace {

// Text and JSON reports both take their wording from here, so the two answers a case compares read
// alike in either form.
const char *AnswerWord(bool compatible) { return compatible ? "compatible" : "incompatible"; }

// Builds the report of one failed case: first the place in the cases file as FILE:LINE, then, when
// a line of the list decided the answer, that line with its own FILE:LINE. `list` has to be the
// model the result was decided on, since list_line is looked up in it.
std::string FailureText(const std::string &list_file, const std::string &cases_file, const ListModel &list,
                        const ListCase &one, const CaseResult &result) {
    std::string text = cases_file + ":" + std::to_string(one.line) + ": fail: " + Quoted(one.name) + " " +
                       DottedVersion(one.version) + ": expected " + AnswerWord(one.compatible) +
                       ", the library answers " + AnswerWord(result.compatible) + " (" + ReasonPhrase(result.reason) +
                       ")\n";
    // Zero means that no line decided. ListModel::Line subtracts 1 from the number to index its
    // vector, so 0 must not reach it.
    if (result.list_line != 0) {
        text += "  deciding line " + list_file + ":" + std::to_string(result.list_line) + ": " +
                Quoted(list.Line(result.list_line).text) + "\n";
    }
    return text;
}

}  // namespace

int RunTest(const ParsedArguments &arguments) {
    int status = kExitTrouble;

    const Argument &list_file = arguments.positional[0];
    const Argument &cases_file = arguments.positional[1];
    ListModel list;
    // The list is read before the cases: when neither can be read, only the list's trouble is
    // reported.
    if (!LoadList("test", list_file, list, &status)) return status;
    std::string bytes;
    if (!LoadBytes("test", cases_file, bytes, &status)) return status;
    std::vector<ListCase> cases;
    std::string error;
    // The cases are parsed in full before the first is decided, so a bad one ends the command with
    // no partial results.
    if (!ParseCases(bytes, cases, error)) return Trouble("test", "bad case in " + cases_file.text + ", " + error);

    const bool json = arguments.Has("--json");
    JsonWriter document;
    std::string text;
    size_t failed = 0;
    if (json) {
        document.BeginObject();
        document.StringMember("list", list_file.text);
        document.StringMember("cases", cases_file.text);
        document.Key("results");
        document.BeginArray();
    }
    for (const ListCase &one : cases) {
        const CaseResult result = DecideCase(list, one);
        // Only the answer is compared. The reason and the deciding line are reported but cannot
        // fail a case.
        const bool pass = result.compatible == one.compatible;
        if (!pass) ++failed;
        if (!json) {
            if (!pass) text += FailureText(list_file.text, cases_file.text, list, one, result);
            continue;
        }
        document.BeginObject();
        document.NumberMember("line", one.line);
        document.StringMember("name", one.name);
        document.StringMember("version", DottedVersion(one.version));
        document.StringMember("expected", AnswerWord(one.compatible));
        document.StringMember("answer", AnswerWord(result.compatible));
        document.StringMember("reason", ReasonPhrase(result.reason));
        if (result.list_line != 0) {
            document.NumberMember("list_line", result.list_line);
        }
        document.BoolMember("pass", pass);
        document.EndObject();
    }
    if (json) {
        document.EndArray();
        // The totals stand behind the array because `failed` is complete only once the loop has
        // ended.
        document.NumberMember("passed", cases.size() - failed);
        document.NumberMember("failed", failed);
        document.EndObject();
        WriteOut(document.Finish());
    } else {
        // The wording follows the total, not the passes: "1 of 1 case passes", but "1 of 3 cases
        // pass".
        text += cases_file.text + ": " + std::to_string(cases.size() - failed) + " of " + std::to_string(cases.size()) +
                (cases.size() == 1 ? " case passes" : " cases pass") + " on " + list_file.text + "\n";
        WriteOut(text);
    }
    return failed > 0 ? kExitNo : kExitYes;
}

}  // namespace tavixlist
