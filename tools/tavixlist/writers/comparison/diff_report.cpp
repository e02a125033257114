#include "comparison/diff_report.h"

#include "bounds/bound_json.h"
#include "bounds/bounds_text.h"
#include "json/json_document.h"
#include "text/text_display.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

// "1.2.0.0" or "1.2.0.0 to 1.5.0.0".
std::string SpanText(const VersionSpan &span) {
    if (span.from == span.to) return DottedVersion(span.from);
    return DottedVersion(span.from) + " to " + DottedVersion(span.to);
}

std::string SideText(const ListName *name) {
    if (name == nullptr) return "not listed";
    return "line " + std::to_string(name->line) + ": " + BoundsText(*name);
}

std::string SpansText(const std::vector<VersionSpan> &spans) {
    std::string text;
    for (const VersionSpan &span : spans) text += (text.empty() ? "" : ", ") + SpanText(span);
    return text;
}

void WriteSideJson(JsonWriter &json, std::string_view key, const ListName *name) {
    if (name == nullptr) return;
    const JsonWriter::Scope side = json.Object(key);
    json.NumberMember("line", name->line);
    WriteBoundJson(json, "min", name->lowest());
    WriteBoundJson(json, "max", name->highest());
}

void WriteSpansJson(JsonWriter &json, std::string_view key, const std::vector<VersionSpan> &spans) {
    const JsonWriter::Scope array = json.Array(key);
    for (const VersionSpan &span : spans) {
        const JsonWriter::Scope one = json.Object();
        json.StringMember("from", DottedVersion(span.from));
        json.StringMember("to", DottedVersion(span.to));
        json.StringMember("from_hex", PackedHex(span.from));
        json.StringMember("to_hex", PackedHex(span.to));
    }
}

}  // namespace

std::string DiffReportText(std::string_view old_file, std::string_view new_file, const std::vector<NameDiff> &diffs) {
    std::string text;
    for (const NameDiff &diff : diffs) {
        text += QuotedExcerpt(diff.name) + ": " + ChangeWord(diff.change) + "\n";
        text += "  old: " + SideText(diff.old_name) + "\n";
        text += "  new: " + SideText(diff.new_name) + "\n";
        if (!diff.now_incompatible.empty()) text += "  now incompatible: " + SpansText(diff.now_incompatible) + "\n";
        if (!diff.now_compatible.empty()) text += "  now compatible: " + SpansText(diff.now_compatible) + "\n";
    }
    text += std::string(old_file) + " -> " + std::string(new_file) + ": ";
    if (diffs.empty()) {
        text += "no answer changes\n";
    } else {
        text += "the answers change for " + std::to_string(diffs.size()) + (diffs.size() == 1 ? " name\n" : " names\n");
    }
    return text;
}

std::string DiffReportJson(std::string_view old_file, std::string_view new_file, const std::vector<NameDiff> &diffs) {
    return JsonDocument([&](JsonWriter &json) {
        json.StringMember("old", old_file);
        json.StringMember("new", new_file);
        const JsonWriter::Scope changes = json.Array("changes");
        for (const NameDiff &diff : diffs) {
            const JsonWriter::Scope one = json.Object();
            json.StringMember("name", diff.name);
            json.StringMember("change", ChangeWord(diff.change));
            WriteSideJson(json, "old", diff.old_name);
            WriteSideJson(json, "new", diff.new_name);
            WriteSpansJson(json, "now_incompatible", diff.now_incompatible);
            WriteSpansJson(json, "now_compatible", diff.now_compatible);
        }
    });
}

}  // namespace tavixlist
