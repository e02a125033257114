// A bound of a deciding line in the JSON documents of show and diff.
#pragma once

#include <optional>
#include <string_view>

#include "json/json_writer.h"
#include "list_model/list_model.h"

namespace tavixlist {

// The member `key`: {"text": ..., "value": "0001000200000000", "dotted":
// "1.2.0.0"}; nothing for a missing bound.
void WriteBoundJson(JsonWriter &json, std::string_view key, const std::optional<ListBound> &bound);

}  // namespace tavixlist
