/*
 * Turns the programs and counts of a finished scan into one string, as text or as JSON, and writes
 * nothing itself. Both forms share VersionText and ReasonPhrase, so a program's version and reason
 * read the same in each.
 */
#include "scan_report.h"

#include "json/json_document.h"
#include "text/counted.h"
#include "text/reason_phrase.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

// RunScan leaves the version unset when the library reads none.
std::string VersionText(const ScannedProgram &program) {
    return program.version ? DottedVersion(*program.version) : std::string("none");
}

}  // namespace

std::string ScanReportText(const std::vector<ScannedProgram> &programs, const ScanSummary &summary) {
    std::string out;
    for (const ScannedProgram &program : programs) {
        out += program.path + ": " + (program.compatible ? "compatible" : "incompatible") + ": " +
               ReasonPhrase(program.reason) + " (" + VersionText(program);
        if (program.line_number > 0) out += ", line " + std::to_string(program.line_number);
        out += ")\n";
    }
    // An empty path is written as "none" here, but stays an empty string in JSON.
    out += "list: " + (summary.list.empty() ? std::string("none") : summary.list) + "\n";
    out += summary.folder + ": " + Counted(programs.size(), "program", "programs") + ", " +
           std::to_string(summary.compatible) + " compatible, " + std::to_string(summary.incompatible) +
           " incompatible, in " + Counted(summary.files, "file", "files") + " looked at";
    // The text mentions unreadable folders only when there are some; the JSON member is there also
    // at 0.
    if (summary.unreadable_folders > 0) {
        out += "; " + Counted(summary.unreadable_folders, "folder", "folders") + " could not be read";
    }
    out += "\n";
    return out;
}

std::string ScanReportJson(const std::vector<ScannedProgram> &programs, const ScanSummary &summary) {
    return JsonDocument([&](JsonWriter &json) {
        {
            // The inner block ends this scope, and with it the array, before "summary" is opened
            // as its sibling.
            const JsonWriter::Scope files = json.Array("files");
            for (const ScannedProgram &program : programs) {
                const JsonWriter::Scope one = json.Object();
                json.StringMember("path", program.path);
                json.StringMember("version", VersionText(program));
                json.BoolMember("compatible", program.compatible);
                json.StringMember("reason", ReasonPhrase(program.reason));
            }
        }
        const JsonWriter::Scope total = json.Object("summary");
        json.StringMember("folder", summary.folder);
        json.StringMember("list", summary.list);
        json.NumberMember("programs", programs.size());
        // RunScan adds each program to exactly one of these two counts, so they sum to "programs".
        json.NumberMember("compatible", summary.compatible);
        json.NumberMember("incompatible", summary.incompatible);
        json.NumberMember("files_looked_at", summary.files);
        json.NumberMember("unreadable_folders", summary.unreadable_folders);
    });
}

}  // namespace tavixlist
