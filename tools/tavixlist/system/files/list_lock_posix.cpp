#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "files/file_replace_steps.h"
#include "files/list_lock_steps.h"

namespace tavixlist {
namespace lock_steps {

NativePath FolderOf(const NativePath &path) {
    const size_t last = path.rfind('/');
    return last == NativePath::npos ? NativePath() : path.substr(0, last + 1);
}

Expected<LockStep> TryLock(const NativePath &path, LockFile &file) {
    // Everyone who may change the list may take its lock: the umask says who.
    file = LockFile(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!file) {
        if (errno == ENOENT) return LockStep::kNoFolder;
        return Failure{std::strerror(errno)};
    }
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (fcntl(file.get(), F_SETLK, &whole) != 0) {
        const int code = errno;
        file.reset();
        if (code == EACCES || code == EAGAIN || code == EINTR) return LockStep::kBusy;
        return Failure{std::strerror(code)};
    }
    // The holder before removed the file as it let go: a lock of that file
    // keeps no one out, so the lock is taken again of the file at `path`.
    struct stat held = {}, named = {};
    if (fstat(file.get(), &held) != 0 || stat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino) {
        file.reset();
        return LockStep::kBusy;
    }
    return LockStep::kHeld;
}

}  // namespace lock_steps

void RemoveStaleTemporaries(const NativePath &list) {
    const NativePath folder = lock_steps::FolderOf(list);
    const std::string_view name = std::string_view(list).substr(folder.size());
    const std::unique_ptr<DIR, int (*)(DIR *)> entries(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    if (!entries) return;
    while (const dirent *entry = readdir(entries.get())) {
        const std::optional<unsigned long long> writer =
            lock_steps::TemporaryWriterOf(name, std::string_view(entry->d_name));
        if (!writer) continue;
        // A writer that runs keeps its file; kill() with no signal only asks.
        if (*writer > static_cast<unsigned long long>(INT32_MAX)) continue;
        if (kill(static_cast<pid_t>(*writer), 0) == 0 || errno != ESRCH) continue;
        replace_steps::RemoveFile(folder + entry->d_name);
    }
}

}  // namespace tavixlist
