/*
 * Turns what fstat and stat report into a FileIdentity through one shared conversion, so that a
 * descriptor, a stream and a path to the same unchanged file give equal values.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "files/file_identity.h"

namespace tavixlist {
namespace {

FileIdentity IdentityOf(const struct stat &status) {
    // Times count in nanoseconds: 5 s and 20 ns become 5000000020, so writes within one second can
    // still differ.
    return FileIdentity{.exists = true,
                        .volume = static_cast<uint64_t>(status.st_dev),
                        .file = static_cast<uint64_t>(status.st_ino),
                        .size = static_cast<uint64_t>(status.st_size),
                        .written = static_cast<uint64_t>(status.st_mtim.tv_sec) * 1000000000u +
                                   static_cast<uint64_t>(status.st_mtim.tv_nsec),
                        .changed = static_cast<uint64_t>(status.st_ctim.tv_sec) * 1000000000u +
                                   static_cast<uint64_t>(status.st_ctim.tv_nsec)};
}

}  // namespace

bool IdentityOfDescriptor(int descriptor, FileIdentity &identity) {
    struct stat status = {};
    // On failure `identity` stays as it was and errno keeps the reason, which ReadWholeFile puts
    // in its message.
    if (fstat(descriptor, &status) != 0) return false;
    identity = IdentityOf(status);
    return true;
}

bool IdentityOfOpenFile(std::FILE *file, FileIdentity &identity) {
    return IdentityOfDescriptor(fileno(file), identity);
}

Expected<FileIdentity> IdentityOfPath(const NativePath &path) {
    struct stat status = {};
    if (stat(path.c_str(), &status) == 0) return IdentityOf(status);
    // Also the answer for a link to nothing, since stat follows links.
    if (errno == ENOENT) return FileIdentity{};
    return Failure{"cannot look at " + path + ": " + std::strerror(errno)};
}

}  // namespace tavixlist
