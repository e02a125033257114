/*
 * Turns a finished lint result, or the error that prevented one, into a single string that the
 * caller prints; nothing is written out here. A result can become text lines, a JSON document or a
 * SARIF log, and an error one of the latter two. The JSON and SARIF functions share helpers that
 * open the common head of the document and leave it open, so each function must add its own
 * members and then close exactly the levels still open. Findings keep the order they have in the
 * result.
 */
#include "lint/lint_report.h"

#include <map>

#include "text/json_writer.h"
#include "version/tool_identity.h"

namespace tavixlist {
namespace {

// Only 1 takes the singular, so zero gives "0 errors".
std::string Counted(size_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xE9 is negative and its shift would give an index
        // outside kDigits. As unsigned char it gives 14 and 9, hence "E9".
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

// Leaves the root object open for the caller to fill and close. Reports and error documents both
// start here, so a reader finds the version, tool and file in the same place in either.
void BeginDocument(JsonWriter &json, std::string_view file) {
    json.BeginObject();
    json.NumberMember("schema_version", kJsonSchemaVersion);
    json.Key("tool");
    json.BeginObject();
    json.StringMember("name", kToolName);
    json.StringMember("version", kToolVersion);
    json.EndObject();
    json.StringMember("file", file);
}

// The list's path as a URI reference: forward slashes, a drive path as a
// file URI, and every byte outside the plain ones percent-encoded.
std::string FileUri(std::string_view file) {
    std::string path(file);
    for (char &c : path) {
        // This comes first because all the tests below look for forward slashes only.
        if (c == '\\') c = '/';
    }
    // Windows' long form of a path, \\?\C:\... or \\?\UNC\server\..., names
    // the same file as the plain one.
    if (path.starts_with("//?/UNC/")) {
        // Drops "?/UNC/" and keeps the two leading slashes: "//?/UNC/server/share" becomes
        // "//server/share". This prefix is tested before the shorter "//?/", which it also matches
        // and which would leave "UNC/server/share".
        path.erase(2, 6);
    } else if (path.starts_with("//?/")) {
        path.erase(0, 4);
    }
    // The slash is required: "C:list.txt" is relative to the drive's current folder, so it gets no
    // file URI and its colon is encoded.
    const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '/';
    // \\server\share\...: the server is the URI's authority.
    const bool share = path.size() > 2 && path.starts_with("//") && path[2] != '/';
    std::string uri = drive ? "file:///" : share ? "file:" : "";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') ||
                           std::string_view("-._~/").find(path[i]) != std::string_view::npos || (drive && i == 1);
        if (plain) {
            uri += path[i];
        } else {
            uri += '%';
            uri += kDigits[byte >> 4];
            uri += kDigits[byte & 0xF];
        }
    }
    return uri;
}

// A SARIF log with one run of the tool, open in the run's tool driver.
void BeginSarifRun(JsonWriter &json) {
    // Five levels are open on return: the log, its runs array, the run, the tool and the driver.
    // The caller closes the driver and the tool before it adds other members to the run.
    json.BeginObject();
    json.StringMember("$schema", "https://json.schemastore.org/sarif-2.1.0.json");
    json.StringMember("version", "2.1.0");
    json.Key("runs");
    json.BeginArray();
    json.BeginObject();
    json.Key("tool");
    json.BeginObject();
    json.Key("driver");
    json.BeginObject();
    json.StringMember("name", kToolName);
    json.StringMember("version", kToolVersion);
}

// A rule's reportingDescriptor: its id, what it finds, and the level of its
// findings unless a result says otherwise.
void WriteSarifRule(JsonWriter &json, const RuleInfo &rule) {
    json.BeginObject();
    json.StringMember("id", rule.name);
    json.Key("shortDescription");
    json.BeginObject();
    json.StringMember("text", rule.description);
    json.EndObject();
    json.Key("fullDescription");
    json.BeginObject();
    json.StringMember("text", FullDescription(rule));
    json.EndObject();
    json.Key("defaultConfiguration");
    json.BeginObject();
    // Only a default, since some rules report at either severity: "shadowed" is an error when the
    // bounds differ and a warning when they are the same. The names "error" and "warning" are also
    // SARIF's own level names, so no mapping is needed.
    json.StringMember("level", SeverityName(rule.severity));
    json.EndObject();
    json.EndObject();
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
    JsonWriter json;
    BeginDocument(json, file);
    json.NumberMember("lines", result.lines);
    // The totals are taken from the result, not counted from the array below, which may hold fewer
    // findings when some of a line's are hidden.
    json.NumberMember("errors", result.errors);
    json.NumberMember("warnings", result.warnings);
    json.Key("findings");
    json.BeginArray();
    for (const Finding &finding : result.findings) {
        json.BeginObject();
        json.NumberMember("line", finding.line);
        json.StringMember("severity", SeverityName(finding.severity));
        json.StringMember("rule", RuleName(finding.rule));
        json.StringMember("message", finding.message);
        json.StringMember("text", finding.text);
        json.StringMember("text_hex", Hex(finding.text));
        json.NumberMember("length", finding.length);
        // The text is only an excerpt of a long line, while length is that of the whole line, so a
        // shorter text means that the rest was cut.
        json.BoolMember("truncated", finding.text.size() < finding.length);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Finish();
}

// An "error" member takes the place of the counts and findings, so its presence tells a failed run
// from a clean list.
std::string LintErrorJson(std::string_view file, std::string_view error) {
    JsonWriter json;
    BeginDocument(json, file);
    json.StringMember("error", error);
    json.EndObject();
    return json.Finish();
}

std::string LintReportSarif(std::string_view file, const LintResult &result) {
    // The rules that the results name, each once, in the order of their
    // names; a result gives its rule's place among them.
    std::map<std::string_view, const RuleInfo *> named;
    // emplace keeps the first entry, so a rule found many times is listed once. The map holds a
    // view of the name and the address of the info, and both must stay valid until the log is
    // finished.
    for (const Finding &finding : result.findings) named.emplace(RuleName(finding.rule), &InfoOf(finding.rule));
    std::map<Rule, size_t> index;
    // The size is taken before the insertion, so the places run 0, 1, 2 in name order: with
    // "end-mark" and "odd-fields" found, they get 0 and 1. The rules array below walks the same
    // map, which keeps each ruleIndex true.
    for (const auto &[name, rule] : named) index.emplace(rule->rule, index.size());

    JsonWriter json;
    BeginSarifRun(json);
    json.Key("rules");
    json.BeginArray();
    for (const auto &[name, rule] : named) WriteSarifRule(json, *rule);
    json.EndArray();
    // Closes the driver, then the tool; the run stays open for its results.
    json.EndObject();
    json.EndObject();
    json.Key("results");
    json.BeginArray();
    const std::string uri = FileUri(file);
    for (const Finding &finding : result.findings) {
        json.BeginObject();
        json.StringMember("ruleId", RuleName(finding.rule));
        json.NumberMember("ruleIndex", index.at(finding.rule));
        json.StringMember("level", SeverityName(finding.severity));
        json.Key("message");
        json.BeginObject();
        json.StringMember("text", finding.message);
        json.EndObject();
        json.Key("locations");
        json.BeginArray();
        json.BeginObject();
        json.Key("physicalLocation");
        json.BeginObject();
        json.Key("artifactLocation");
        json.BeginObject();
        json.StringMember("uri", uri);
        json.EndObject();
        // Code-scanning services place a result only by its line: one about
        // the list as a whole stands on the first.
        json.Key("region");
        json.BeginObject();
        json.NumberMember("startLine", finding.line > 0 ? finding.line : 1);
        json.EndObject();
        json.EndObject();
        json.EndObject();
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    json.EndArray();
    json.EndObject();
    return json.Finish();
}

// Takes no file name, as the log has no result to place; the error text has to say which file it
// concerns.
std::string LintErrorSarif(std::string_view error) {
    JsonWriter json;
    BeginSarifRun(json);
    json.EndObject();
    json.EndObject();
    // A run that did not succeed, with why, and no results.
    json.Key("invocations");
    json.BeginArray();
    json.BeginObject();
    json.BoolMember("executionSuccessful", false);
    json.Key("toolExecutionNotifications");
    json.BeginArray();
    json.BeginObject();
    json.StringMember("level", "error");
    json.Key("message");
    json.BeginObject();
    json.StringMember("text", error);
    json.EndObject();
    json.EndObject();
    json.EndArray();
    json.EndObject();
    json.EndArray();
    json.Key("results");
    json.BeginArray();
    // The array is written even though it is empty, so the member is there in failed logs as in
    // successful ones.
    json.EndArray();
    json.EndObject();
    json.EndArray();
    json.EndObject();
    return json.Finish();
}

}  // namespace tavixlist
