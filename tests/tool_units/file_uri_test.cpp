// The list's path as SARIF's artifact location: code-scanning services match
// it against the files of a repository, so each form must name the same file.
#include <gtest/gtest.h>

#include "text/file_uri.h"

namespace {

struct UriCase {
    const char *path;
    const char *uri;
};

const UriCase kUris[] = {
    {"IncompatibleApps.list", "IncompatibleApps.list"},
    {"lists\\IncompatibleApps.list", "lists/IncompatibleApps.list"},
    {"lists/IncompatibleApps.list", "lists/IncompatibleApps.list"},
    {"C:\\Program Files\\Host\\IncompatibleApps.list", "file:///C:/Program%20Files/Host/IncompatibleApps.list"},
    {"c:/x.list", "file:///c:/x.list"},
    {"\\\\?\\C:\\x.list", "file:///C:/x.list"},  // the long form names the same file
    {"\\\\server\\share\\x.list", "file://server/share/x.list"},
    {"\\\\?\\UNC\\server\\share\\x.list", "file://server/share/x.list"},
    {"C:x.list", "C%3Ax.list"},                 // relative to the drive's folder: no URI for it, and the colon escaped
    {"C:\\a:b.list", "file:///C:/a%3Ab.list"},  // only the drive's colon stays
    {"a#b?c%d.list", "a%23b%3Fc%25d.list"},
    {"-._~.list", "-._~.list"},
    {"Pr\xC3\xBC"
     "f.list",
     "Pr%C3%BCf.list"},  // UTF-8, byte by byte
    {"Pr\xFC"
     "f.list",
     "Pr%FCf.list"},  // and any other byte too
    {"/srv/lists/x.list", "/srv/lists/x.list"},
};

TEST(FileUri, EachFormOfAPath) {
    for (const UriCase &c : kUris) EXPECT_EQ(tavixlist::FileUri(c.path), c.uri) << c.path;
}

}  // namespace
