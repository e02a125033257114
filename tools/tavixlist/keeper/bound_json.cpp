#include "keeper/bound_json.h"

#include "version/version_format.h"

namespace tavixlist {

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
