#include "text/file_uri.h"

namespace tavixlist {

std::string FileUri(std::string_view file) {
    std::string path(file);
    for (char &c : path) {
        if (c == '\\') c = '/';
    }
    // Windows' long form of a path, \\?\C:\... or \\?\UNC\server\..., names
    // the same file as the plain one.
    if (path.starts_with("//?/UNC/")) {
        path.erase(2, 6);
    } else if (path.starts_with("//?/")) {
        path.erase(0, 4);
    }
    const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '/';
    // \\server\share\...: the server is the URI's authority.
    const bool share = path.size() > 2 && path.starts_with("//") && path[2] != '/';
    std::string uri = drive ? "file:///" : share ? "file:" : "";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') ||
                           std::string_view("-._~/").find(path[i]) != std::string_view::npos || (drive && i == 1);
        if (plain) {
            uri += path[i];
        } else {
            uri += '%';
            uri += kDigits[byte >> 4];
            uri += kDigits[byte & 0xF];
        }
    }
    return uri;
}

}  // namespace tavixlist
