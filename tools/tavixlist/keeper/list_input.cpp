#include "keeper/list_input.h"

#include "base/owned.h"
#include "cli/commands.h"
#include "platform/file_open.h"
#include "text/json_writer.h"
#include "version/version_format.h"

namespace tavixlist {

bool LoadList(std::string_view command, const Argument &file, ListModel &model, int *status) {
    std::string error;
    std::FILE *raw = OpenForReading(file.native, error);
    if (raw == nullptr) {
        *status = Trouble(command, "cannot open " + file.text + ": " + error);
        return false;
    }
    const tavix::OwnedFile owner(raw);
    if (!ReadListModel(raw, model, error)) {
        *status = Trouble(command, "cannot read " + file.text + ": " + error);
        return false;
    }
    return true;
}

void WriteBoundJson(JsonWriter &json, std::string_view key, const std::optional<ListBound> &bound) {
    if (!bound) return;
    json.Key(key);
    json.BeginObject();
    json.Key("text");
    json.String(bound->text);
    json.Key("value");
    json.String(PackedHex(bound->value));
    json.Key("dotted");
    json.String(DottedVersion(bound->value));
    json.EndObject();
}

}  // namespace tavixlist
