#include "bounds/bound_json.h"

#include "versions/version_format.h"

namespace tavixlist {

void WriteBoundJson(JsonWriter &json, std::string_view key, const std::optional<ListBound> &bound) {
    if (!bound) return;
    const JsonWriter::Scope object = json.Object(key);
    json.StringMember("text", bound->text);
    // In buffers of their own: a document of a large list holds millions.
    char packed[kPackedHexChars];
    json.StringMember("value", std::string_view(packed, WritePackedHex(packed, bound->value())));
    char dotted[kDottedVersionChars];
    json.StringMember("dotted", std::string_view(dotted, WriteDottedVersion(dotted, bound->value())));
}

}  // namespace tavixlist
