// The tool's name and version, as its --version, its JSON and its SARIF
// reports give them. The numbers come from the build, which sets them once
// beside project().
#pragma once

namespace tavixlist {

inline constexpr char kToolName[] = "tavixlist";
inline constexpr char kToolVersion[] = TAVIXLIST_VERSION;
// The file version of the TavixVersions.dll built with this tool.
inline constexpr char kLibraryFileVersion[] = TAVIXLIST_LIBRARY_FILE_VERSION;

// The layout of the tool's JSON documents: raised when a member changes its
// meaning or goes; new members may come without it.
inline constexpr unsigned kJsonSchemaVersion = 2;

}  // namespace tavixlist
