#include "bounds/bound_json.h"

#include "versions/version_format.h"

namespace tavixlist {

void WriteBoundJson(JsonWriter &json, std::string_view key, const std::optional<ListBound> &bound) {
    if (!bound) return;
    const JsonWriter::Scope object = json.Object(key);
    json.StringMember("text", bound->text);
    json.StringMember("value", PackedHex(bound->value()));
    json.StringMember("dotted", DottedVersion(bound->value()));
}

}  // namespace tavixlist
