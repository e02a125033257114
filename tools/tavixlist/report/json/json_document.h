// Every JSON document of the tool opens alike, so that a pipeline can tell
// which tool wrote it and in which layout: {"schema_version": N, "tool":
// {"name": "tavixlist", "version": "..."}, then the command's own members}.
#pragma once

#include <functional>
#include <string>

#include "json/json_writer.h"

namespace tavixlist {

// The document, ending in a line feed: the opening members, then those that
// `members` writes into the same object.
std::string JsonDocument(const std::function<void(JsonWriter &json)> &members);

}  // namespace tavixlist
