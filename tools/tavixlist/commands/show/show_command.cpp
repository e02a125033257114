// tavixlist show LIST [NAME] [--json]
#include "show_command.h"

#include <charconv>
#include <iterator>
#include <limits>
#include <span>

#include "bounds/bound_json.h"
#include "bounds/bounds_text.h"
#include "files/list_loading.h"
#include "json/json_document.h"
#include "ordered_stretches.h"
#include "output/output.h"
#include "text/counted.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr int kExitNotListed = 1;

// Names a stretch, made by one thread at a time: about the same work either
// way, some 70 KB of text or 130 KB of JSON.
constexpr size_t kTextStretch = 1024;
constexpr size_t kJsonStretch = 256;

void AppendNumber(std::string &out, size_t number) {
    char digits[std::numeric_limits<size_t>::digits10 + 1];
    out.append(digits, std::to_chars(digits, std::end(digits), number).ptr);
}

// The lines of one name, each piece appended in place: a report of a large
// list makes no string for a piece.
void AppendNameText(std::string &out, const ListModel &model, const ListName &name) {
    out += "line ";
    AppendNumber(out, name.line);
    out += ": ";
    AppendQuotedExcerpt(out, name.name());
    out += ": ";
    AppendBoundsText(out, name);
    out += '\n';
    for (const size_t shadowed : model.Shadowed(name)) {
        out += "  shadows line ";
        AppendNumber(out, shadowed);
        out += ": ";
        AppendQuotedExcerpt(out, model.Text(shadowed));
        out += '\n';
    }
}

void WriteShowText(const ListModel &model, std::span<const ListName> names) {
    WriteInOrder(names.size(), kTextStretch, [&](size_t first, size_t end, StretchText &out) {
        for (size_t at = first; at < end; ++at) {
            AppendNameText(out.text, model, names[at]);
            out.ItemEnds(out.text.size());
        }
    });
}

void WriteNameJson(JsonWriter &json, const ListModel &model, const ListName &name) {
    const JsonWriter::Scope one = json.Object();
    json.StringMember("name", name.name());
    json.NumberMember("line", name.line);
    // The line as lint's JSON gives it: an excerpt, with its full length.
    const std::string_view text = model.Text(name.line);
    const std::string_view excerpt = Excerpt(text);
    json.StringMember("text", excerpt);
    json.NumberMember("length", text.size());
    json.BoolMember("truncated", excerpt.size() < text.size());
    // Each bound read once.
    const std::optional<ListBound> lowest = name.lowest(), highest = name.highest();
    WriteBoundJson(json, "min", lowest);
    WriteBoundJson(json, "max", highest);
    json.BoolMember("never_compatible", ListName::RangeOf(lowest, highest).empty);
    const JsonWriter::Scope shadows = json.Array("shadows");
    for (const size_t shadowed : model.Shadowed(name)) json.Number(shadowed);
}

// The document; all but what is left of its last block has gone out.
std::string ShowJson(const std::string &file, const ListModel &model, std::span<const ListName> names) {
    return JsonDocument([&](JsonWriter &json) {
        json.StringMember("list", file);
        json.NumberMember("lines", model.lines.size());
        const JsonWriter::Scope listed = json.Array("names");
        // What stands before the names goes first; the names' stretches follow it.
        WriteOut(json.TakeWritten());
        WriteInOrder(names.size(), kJsonStretch, [&](size_t first, size_t end, StretchText &out) {
            JsonWriter branch = json.Branch(first > 0, std::move(out.text));
            for (size_t at = first; at < end; ++at) {
                WriteNameJson(branch, model, names[at]);
                out.ItemEnds(branch.written());
            }
            out.text = branch.TakeWritten();
        });
        json.AfterBranches(names.size());
    });
}

}  // namespace

Expected<int> RunShow(const ParsedArguments &arguments) {
    const Argument &file = arguments.positional[0];
    const Expected<ListModel> loaded = LoadList(file);
    if (!loaded) return loaded.failure();
    const ListModel &model = *loaded;

    // The model's own names, or the one asked for: no list of them beside it.
    std::span<const ListName> names = model.names;
    const bool one_name = arguments.positional.size() == 2;
    if (one_name) {
        const ListName *name = model.Find(arguments.positional[1].text);
        names = name != nullptr ? std::span<const ListName>(name, 1) : std::span<const ListName>();
    }
    const bool json = arguments.Has("--json");
    if (one_name && names.empty()) {
        if (!json) WriteOut(QuotedExcerpt(arguments.positional[1].text) + ": not listed\n");
    }
    if (json) {
        WriteOut(ShowJson(file.text, model, names));
    } else {
        WriteShowText(model, names);
        if (!one_name) {
            WriteOut(file.text + ": " + Counted(model.names.size(), "name", "names") + " in " +
                     Counted(model.lines.size(), "line", "lines") + "\n");
        }
    }
    return one_name && names.empty() ? kExitNotListed : kExitDone;
}

}  // namespace tavixlist
