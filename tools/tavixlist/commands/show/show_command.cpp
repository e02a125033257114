// tavixlist show LIST [NAME] [--json]
#include "show_command.h"

#include "bounds/bound_json.h"
#include "bounds/bounds_text.h"
#include "files/list_loading.h"
#include "json/json_document.h"
#include "output/output.h"
#include "text/counted.h"
#include "text/text_display.h"

namespace tavixlist {
namespace {

constexpr int kExitNotListed = 1;

// The report of a large list goes out a block at a time and is never held whole.
constexpr size_t kBlock = 64 * 1024;

// The names as text; what is left of the last block stays in `text`.
void WriteShowText(const ListModel &model, const std::vector<const ListName *> &names, std::string &text) {
    for (const ListName *name : names) {
        text += "line " + std::to_string(name->line) + ": " + QuotedExcerpt(name->name()) + ": " + BoundsText(*name) + "\n";
        for (const size_t shadowed : model.Shadowed(*name)) {
            text += "  shadows line " + std::to_string(shadowed) + ": " + QuotedExcerpt(model.Text(shadowed)) + "\n";
        }
        if (text.size() >= kBlock) {
            WriteOut(text);
            text.clear();
        }
    }
}

// The document; all but what is left of its last block has gone out.
std::string ShowJson(const std::string &file, const ListModel &model, const std::vector<const ListName *> &names) {
    return JsonDocument([&](JsonWriter &json) {
        json.StringMember("list", file);
        json.NumberMember("lines", model.lines.size());
        const JsonWriter::Scope listed = json.Array("names");
        for (const ListName *name : names) {
            const JsonWriter::Scope one = json.Object();
            json.StringMember("name", name->name());
            json.NumberMember("line", name->line);
            // The line as lint's JSON gives it: an excerpt, with its full length.
            const std::string_view text = model.Text(name->line);
            json.StringMember("text", Excerpt(text));
            json.NumberMember("length", text.size());
            json.BoolMember("truncated", Excerpt(text).size() < text.size());
            WriteBoundJson(json, "min", name->lowest());
            WriteBoundJson(json, "max", name->highest());
            json.BoolMember("never_compatible", name->range().empty);
            {
                const JsonWriter::Scope shadows = json.Array("shadows");
                for (const size_t shadowed : model.Shadowed(*name)) json.Number(shadowed);
            }
            if (json.written() >= kBlock) WriteOut(json.TakeWritten());
        }
    });
}

}  // namespace

Expected<int> RunShow(const ParsedArguments &arguments) {
    const Argument &file = arguments.positional[0];
    const Expected<ListModel> loaded = LoadList(file);
    if (!loaded) return loaded.failure();
    const ListModel &model = *loaded;

    std::vector<const ListName *> names;
    if (arguments.positional.size() == 2) {
        const ListName *name = model.Find(arguments.positional[1].text);
        if (name != nullptr) names.push_back(name);
    } else {
        for (const ListName &name : model.names) names.push_back(&name);
    }
    const bool json = arguments.Has("--json");
    if (arguments.positional.size() == 2 && names.empty()) {
        if (!json) WriteOut(QuotedExcerpt(arguments.positional[1].text) + ": not listed\n");
    }
    std::string text;
    if (json) {
        text = ShowJson(file.text, model, names);
    } else {
        WriteShowText(model, names, text);
    }
    if (!json && arguments.positional.size() == 1) {
        text += file.text + ": " + Counted(model.names.size(), "name", "names") + " in " +
                Counted(model.lines.size(), "line", "lines") + "\n";
    }
    WriteOut(text);
    return arguments.positional.size() == 2 && names.empty() ? kExitNotListed : kExitDone;
}

}  // namespace tavixlist
