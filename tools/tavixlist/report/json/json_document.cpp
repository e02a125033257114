/*
 * Wraps a command's members in one outer object behind the shared opening ones.
 */
#include "json/json_document.h"

#include "json/tool_identity.h"

namespace tavixlist {

std::string JsonDocument(const std::function<void(JsonWriter &json)> &members) {
    JsonWriter json;
    {
        // The inner block ends this scope, writing its bracket, before Finish, which asserts that
        // none is open.
        const JsonWriter::Scope document = json.Object();
        json.NumberMember("schema_version", kJsonSchemaVersion);
        {
            const JsonWriter::Scope tool = json.Object("tool");
            json.StringMember("name", kToolName);
            json.StringMember("version", kToolVersion);
        }
        members(json);
    }
    return json.Finish();
}

}  // namespace tavixlist
