#include "lint/lint_report.h"

#include "text/json_writer.h"

namespace tavixlist {
namespace {

std::string Counted(size_t count, const char *one, const char *many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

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

}  // namespace

std::string LintReportText(std::string_view file, const LintResult &result) {
    std::string out;
    for (const Finding &finding : result.findings) {
        out.append(file).append(":").append(std::to_string(finding.line)).append(": ");
        out.append(SeverityName(finding.severity)).append(": ").append(finding.message);
        out.append(" [").append(finding.rule).append("]\n");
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
    json.BeginObject();
    json.Key("file");
    json.String(file);
    json.Key("lines");
    json.Number(result.lines);
    json.Key("errors");
    json.Number(result.errors);
    json.Key("warnings");
    json.Number(result.warnings);
    json.Key("findings");
    json.BeginArray();
    for (const Finding &finding : result.findings) {
        json.BeginObject();
        json.Key("line");
        json.Number(finding.line);
        json.Key("severity");
        json.String(SeverityName(finding.severity));
        json.Key("rule");
        json.String(finding.rule);
        json.Key("message");
        json.String(finding.message);
        json.Key("text");
        json.String(finding.text);
        json.Key("text_hex");
        json.String(Hex(finding.text));
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Finish();
}

}  // namespace tavixlist
