#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_open.h"

#include "base/owned_descriptor.h"

namespace tavixlist {

tavix::OwnedFile OpenForReading(const NativePath &path, std::string &error) {
    tavix::OwnedFile file(std::fopen(path.c_str(), "rb"));
    if (!file) error = std::strerror(errno);
    return file;
}

tavix::OwnedFile OpenRegularFileForReading(const NativePath &path, std::string &error, bool *not_regular, Writers) {
    if (not_regular != nullptr) *not_regular = false;
    // Opened without waiting, so that a FIFO with no writer cannot hang.
    tavix::OwnedDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        error = std::strerror(errno);
        return {};
    }
    struct stat status {};
    if (fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        error =
            std::string("not a regular file (") + (S_ISDIR(status.st_mode) ? "a folder" : "a device or a pipe") + ")";
        if (not_regular != nullptr) *not_regular = true;
        return {};
    }
    fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    tavix::OwnedFile file(fdopen(fd.get(), "rb"));
    if (!file) {
        error = std::strerror(errno);
        return {};
    }
    static_cast<void>(fd.release());  // the stream closes it now
    return file;
}

}  // namespace tavixlist
