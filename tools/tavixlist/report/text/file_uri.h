// A path as a URI reference, as SARIF's artifact locations take it.
#pragma once

#include <string>
#include <string_view>

namespace tavixlist {

// Forward slashes; a drive path (C:\...) or a share (\\server\...) as a file
// URI, Windows' long form of either (\\?\...) as the plain one, and every
// byte outside the unreserved ones and "/" percent-encoded. Any other path
// stays a relative reference.
std::string FileUri(std::string_view file);

}  // namespace tavixlist
