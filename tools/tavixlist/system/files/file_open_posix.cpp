#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_open.h"

#include "base/owned_descriptor.h"

namespace tavixlist {
namespace {

// The file opened, or why not; `not_regular` tells a folder or a device.
Expected<tavix::OwnedFile> OpenRegular(const NativePath &path, bool &not_regular) {
    not_regular = false;
    // Opened without waiting, so that a FIFO with no writer cannot hang.
    tavix::OwnedDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return Failure{std::strerror(errno)};
    struct stat status {};
    if (fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        not_regular = true;
        return Failure{std::string("not a regular file (") +
                       (S_ISDIR(status.st_mode) ? "a folder" : "a device or a pipe") + ")"};
    }
    fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    tavix::OwnedFile file(fdopen(fd.get(), "rb"));
    if (!file) return Failure{std::strerror(errno)};
    static_cast<void>(fd.release());  // the stream closes it now
    return file;
}

}  // namespace

Expected<tavix::OwnedFile> OpenForReading(const NativePath &path) {
    tavix::OwnedFile file(std::fopen(path.c_str(), "rb"));
    if (!file) return Failure{std::strerror(errno)};
    return file;
}

Expected<tavix::OwnedFile> OpenRegularFileForReading(const NativePath &path, Writers) {
    bool not_regular = false;
    return OpenRegular(path, not_regular);
}

Expected<void> RefuseUnlessRegular(const NativePath &path) {
    bool not_regular = false;
    Expected<tavix::OwnedFile> opened = OpenRegular(path, not_regular);  // closed again at once
    if (not_regular) return std::move(opened).failure();
    return {};
}

}  // namespace tavixlist
