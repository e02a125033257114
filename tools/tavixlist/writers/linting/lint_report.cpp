#include "linting/lint_report.h"

#include <functional>
#include <map>

#include "json/json_document.h"
#include "json/json_writer.h"
#include "json/tool_identity.h"
#include "text/counted.h"
#include "text/file_uri.h"

namespace tavixlist {
namespace {

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

// A SARIF log with one run of the tool: `driver` writes the rest of the
// run's tool driver, `run` the rest of the run.
std::string SarifLog(const std::function<void(JsonWriter &json)> &driver,
                     const std::function<void(JsonWriter &json)> &run) {
    JsonWriter json;
    {
        const JsonWriter::Scope log = json.Object();
        json.StringMember("$schema", "https://json.schemastore.org/sarif-2.1.0.json");
        json.StringMember("version", "2.1.0");
        const JsonWriter::Scope runs = json.Array("runs");
        const JsonWriter::Scope one_run = json.Object();
        {
            const JsonWriter::Scope tool = json.Object("tool");
            const JsonWriter::Scope tool_driver = json.Object("driver");
            json.StringMember("name", kToolName);
            json.StringMember("version", kToolVersion);
            driver(json);
        }
        run(json);
    }
    return json.Finish();
}

// A rule's reportingDescriptor: its id, what it finds, and the level of its
// findings unless a result says otherwise.
void WriteSarifRule(JsonWriter &json, const RuleInfo &rule) {
    const JsonWriter::Scope descriptor = json.Object();
    json.StringMember("id", rule.name);
    {
        const JsonWriter::Scope short_description = json.Object("shortDescription");
        json.StringMember("text", rule.description);
    }
    {
        const JsonWriter::Scope full_description = json.Object("fullDescription");
        json.StringMember("text", FullDescription(rule));
    }
    const JsonWriter::Scope configuration = json.Object("defaultConfiguration");
    json.StringMember("level", SeverityName(rule.severity));
}

}  // namespace

std::string LintReportText(std::string_view file, const LintResult &result) {
    std::string out;
    for (const Finding &finding : result.findings) {
        out.append(file).append(":");
        if (finding.line > 0) out.append(std::to_string(finding.line)).append(":");
        out.append(" ").append(SeverityName(finding.severity)).append(": ").append(finding.message);
        out.append(" [").append(RuleName(finding.rule)).append("]\n");
    }
    out.append(file).append(": ");
    if (result.findings.empty()) {
        out.append("no findings");
    } else {
        out.append(Counted(result.errors, "error", "errors")).append(", ");
        out.append(Counted(result.warnings, "warning", "warnings"));
    }
    out.append(" in ").append(Counted(result.lines, "line", "lines")).append("\n");
    return out;
}

std::string LintReportJson(std::string_view file, const LintResult &result) {
    return JsonDocument([&](JsonWriter &json) {
        json.StringMember("file", file);
        json.NumberMember("lines", result.lines);
        json.NumberMember("errors", result.errors);
        json.NumberMember("warnings", result.warnings);
        const JsonWriter::Scope findings = json.Array("findings");
        for (const Finding &finding : result.findings) {
            const JsonWriter::Scope one = json.Object();
            json.NumberMember("line", finding.line);
            json.StringMember("severity", SeverityName(finding.severity));
            json.StringMember("rule", RuleName(finding.rule));
            json.StringMember("message", finding.message);
            json.StringMember("text", finding.text);
            json.StringMember("text_hex", Hex(finding.text));
            json.NumberMember("length", finding.length);
            json.BoolMember("truncated", finding.text.size() < finding.length);
        }
    });
}

std::string LintErrorJson(std::string_view file, std::string_view error) {
    return JsonDocument([&](JsonWriter &json) {
        json.StringMember("file", file);
        json.StringMember("error", error);
    });
}

std::string LintReportSarif(std::string_view file, const LintResult &result) {
    // The rules that the results name, each once, in the order of their
    // names; a result gives its rule's place among them.
    std::map<std::string_view, const RuleInfo *> named;
    for (const Finding &finding : result.findings) named.emplace(RuleName(finding.rule), &InfoOf(finding.rule));
    std::map<Rule, size_t> index;
    for (const auto &[name, rule] : named) index.emplace(rule->rule, index.size());

    const std::string uri = FileUri(file);
    return SarifLog(
        [&](JsonWriter &json) {
            const JsonWriter::Scope listed = json.Array("rules");
            for (const auto &[name, rule] : named) WriteSarifRule(json, *rule);
        },
        [&](JsonWriter &json) {
            const JsonWriter::Scope results = json.Array("results");
            for (const Finding &finding : result.findings) {
                const JsonWriter::Scope one = json.Object();
                json.StringMember("ruleId", RuleName(finding.rule));
                json.NumberMember("ruleIndex", index.at(finding.rule));
                json.StringMember("level", SeverityName(finding.severity));
                {
                    const JsonWriter::Scope message = json.Object("message");
                    json.StringMember("text", finding.message);
                }
                const JsonWriter::Scope locations = json.Array("locations");
                const JsonWriter::Scope location = json.Object();
                const JsonWriter::Scope physical = json.Object("physicalLocation");
                {
                    const JsonWriter::Scope artifact = json.Object("artifactLocation");
                    json.StringMember("uri", uri);
                }
                // Code-scanning services place a result only by its line: one
                // about the list as a whole stands on the first.
                const JsonWriter::Scope region = json.Object("region");
                json.NumberMember("startLine", finding.line > 0 ? finding.line : 1);
            }
        });
}

std::string LintErrorSarif(std::string_view error) {
    return SarifLog([](JsonWriter &) {},
                    [&](JsonWriter &json) {
                        // A run that did not succeed, with why, and no results.
                        {
                            const JsonWriter::Scope invocations = json.Array("invocations");
                            const JsonWriter::Scope invocation = json.Object();
                            json.BoolMember("executionSuccessful", false);
                            const JsonWriter::Scope notifications = json.Array("toolExecutionNotifications");
                            const JsonWriter::Scope notification = json.Object();
                            json.StringMember("level", "error");
                            const JsonWriter::Scope message = json.Object("message");
                            json.StringMember("text", error);
                        }
                        const JsonWriter::Scope results = json.Array("results");
                    });
}

}  // namespace tavixlist
