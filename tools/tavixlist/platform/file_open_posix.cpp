/*
 * Opens files for binary reading through POSIX calls; the caller owns the stream it gets, or gets
 * null with the reason in `error`. The regular-file variant checks the descriptor it has already
 * opened, not the path, so the file examined is the one read.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_open.h"

namespace tavixlist {

std::FILE *OpenForReading(const NativePath &path, std::string &error) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) error = std::strerror(errno);
    return file;
}

std::FILE *OpenRegularFileForReading(const NativePath &path, std::string &error, bool *not_regular, Writers) {
    if (not_regular != nullptr) *not_regular = false;
    // Opened without waiting, so that a FIFO with no writer cannot hang.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error =
            std::string("not a regular file (") + (S_ISDIR(status.st_mode) ? "a folder" : "a device or a pipe") + ")";
        if (not_regular != nullptr) *not_regular = true;
        close(fd);
        return nullptr;
    }
    // Only O_NONBLOCK is cleared; the other status flags stay as they were.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE *file = fdopen(fd, "rb");
    if (file == nullptr) {
        // Read before close, which may change errno.
        error = std::strerror(errno);
        close(fd);
    }
    return file;
}

}  // namespace tavixlist
