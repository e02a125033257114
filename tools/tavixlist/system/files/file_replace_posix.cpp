#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>

#include "base/owned_descriptor.h"
#include "files/file_replace_steps.h"
#include "output/output.h"

namespace tavixlist::replace_steps {
namespace {

std::string FolderOf(const std::string &path) {
    const size_t last = path.rfind('/');
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

// Closes the descriptor now; false when the close reports a failed write,
// which the owner's own close would not tell.
bool CloseReporting(tavix::OwnedDescriptor &descriptor) { return close(descriptor.release()) == 0; }

constexpr int kDeferredSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t g_interrupted = 0;

void NoteInterrupt(int) { g_interrupted = 1; }

// Written in steps, each sent on to the disk while the next is written: the
// flush at the end then waits for little, and a large list never piles up
// as much unwritten memory as makes the system hold the writer back, which
// cost a 154 MB list up to four times its writing. Only a start: the flush
// still says when the bytes are on the disk.
bool WriteAll(int descriptor, std::span<const std::string_view> pieces) {
    constexpr size_t kStep = size_t{8} << 20;
    off_t sent = 0, at = 0;
    for (std::string_view bytes : pieces) {
        while (!bytes.empty()) {
            const ssize_t written = write(descriptor, bytes.data(), std::min(bytes.size(), kStep));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(written));
            at += written;
#ifdef __linux__
            if (at - sent >= static_cast<off_t>(kStep)) {
                (void)sync_file_range(descriptor, sent, at - sent, SYNC_FILE_RANGE_WRITE);
                sent = at;
            }
#endif
        }
    }
    return true;
}

// The owner of `target` given to the new file where the system allows, and a
// note when it does not, or when hard links will keep the old bytes.
void KeepOwnerAndLinks(int descriptor, const std::string &target, const struct stat &existing) {
    if (existing.st_nlink > 1) NoteOtherHardLinks(target, existing.st_nlink - 1);
    if (existing.st_uid == geteuid() && existing.st_gid == getegid()) return;
    if (fchown(descriptor, existing.st_uid, existing.st_gid) == 0) return;
    // The group alone, where the owner may not be given away.
    const int code = errno;
    const bool owner_kept = existing.st_uid == geteuid();
    const bool group_kept = fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid) == 0;
    const std::string owner = "owner " + std::to_string(existing.st_uid);
    const std::string group = "group " + std::to_string(existing.st_gid);
    const std::string lost = !owner_kept && !group_kept ? owner + " and " + group : owner_kept ? group : owner;
    WriteErr("tavixlist: note: the new " + target + " cannot keep its " + lost + ": " + std::strerror(code) + "\n");
}

}  // namespace

DeferredInterrupts::DeferredInterrupts() {
    struct sigaction note = {};
    note.sa_handler = NoteInterrupt;
    sigemptyset(&note.sa_mask);
    for (size_t i = 0; i < std::size(kDeferredSignals); ++i) sigaction(kDeferredSignals[i], &note, &saved_[i]);
}

DeferredInterrupts::~DeferredInterrupts() {
    for (size_t i = 0; i < std::size(kDeferredSignals); ++i) sigaction(kDeferredSignals[i], &saved_[i], nullptr);
}

bool DeferredInterrupts::Interrupted() { return g_interrupted != 0; }

Expected<std::string> FileNamedBy(const std::string &path) {
    struct stat link = {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX] = {};
    if (realpath(path.c_str(), resolved) == nullptr) {
        return Failure{path + " is a symbolic link to no file that can be replaced: " + std::strerror(errno)};
    }
    return std::string(resolved);
}

Expected<std::string> WriteTemporaryBeside(const std::string &target, std::span<const std::string_view> pieces) {
    const std::string folder = FolderOf(target);
    const std::string stem = folder + "." + target.substr(folder.size()) + "." + std::to_string(getpid()) + "-" +
                             std::to_string(MillisecondsNow());
    // The new file keeps the permissions of the one it replaces; a new list
    // has those that the umask leaves.
    struct stat existing = {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0666;
    int descriptor = -1;
    std::string temporary;
    for (unsigned attempt = 0; attempt < 1000 && descriptor < 0; ++attempt) {
        temporary = stem + "-" + std::to_string(attempt) + ".tmp";
        descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) {
        const int code = errno;
        struct stat folder_status = {};
        const bool missing = code == ENOENT && !folder.empty() && stat(folder.c_str(), &folder_status) != 0;
        return Failure{"cannot create a temporary file beside " + target + ": " +
                       (missing ? "the folder " + folder.substr(0, folder.size() - 1) + " does not exist"
                                : std::string(std::strerror(code)))};
    }
    tavix::OwnedDescriptor file(descriptor);
    if (exists) KeepOwnerAndLinks(file.get(), target, existing);
    // An existing list's mode again, after the owner: the umask may have taken bits away.
    const bool written = WriteAll(file.get(), pieces) && (!exists || fchmod(file.get(), mode) == 0) &&
                         fsync(file.get()) == 0 && CloseReporting(file);
    if (!written) {
        Failure failure{"cannot write " + temporary + ": " + std::strerror(errno)};
        RemoveFile(temporary);
        return failure;
    }
    return temporary;
}

namespace {

// The rename or the link is on the disk once its folder is.
void FlushFolderOf(const std::string &path) {
    const std::string folder = FolderOf(path);
    const tavix::OwnedDescriptor directory(
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory) fsync(directory.get());
}

}  // namespace

Step RenameOver(const std::string &from, const std::string &to) {
    if (rename(from.c_str(), to.c_str()) != 0) {
        const int code = errno;
        std::string why = "cannot rename " + from + " over " + to + ": " + std::strerror(code);
        if (code == EBUSY) return StepHeld(std::move(why));
        return Failure{std::move(why)};
    }
    FlushFolderOf(to);
    return StepDone();
}

Step PlaceAsNew(const std::string &from, const std::string &to, bool &taken) {
    taken = false;
    // A hard link is made only where no name is, a link to nothing included.
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        FlushFolderOf(to);
        return StepDone();
    }
    const int code = errno;
    struct stat there = {};
    taken = code == EEXIST || lstat(to.c_str(), &there) == 0;
    if (taken) return Failure{to + " exists"};
    // A file system without hard links: a rename, once nothing is there.
    if (code == EPERM || code == ENOTSUP || code == EOPNOTSUPP || code == EMLINK) return RenameOver(from, to);
    return Failure{"cannot put " + from + " in place as " + to + ": " + std::strerror(code)};
}

Expected<void> CanBeReplaced(const std::string &path) {
    struct stat existing = {};
    if (stat(path.c_str(), &existing) != 0) return {};  // not there yet, or the rename tells
    if (S_ISDIR(existing.st_mode)) return Failure{path + " is a folder"};
    // No write bit for anyone: read-only, as Windows has it, and refused as
    // the Windows build refuses it, even where the system would let root write.
    if ((existing.st_mode & 0222) == 0) return Failure{path + " is read-only"};
    return {};
}

Expected<FileReading> ReadWholeFile(const std::string &path) {
    FileReading reading;
    PreviousBytes &file = reading.file;
    const tavix::OwnedDescriptor opened(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!opened) {
        if (errno == ENOENT) return reading;
        return Failure{"cannot open " + path + ": " + std::strerror(errno)};
    }
    file.existed = true;
    char block[64 * 1024];
    for (;;) {
        const ssize_t got = read(opened.get(), block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Failure{"cannot read " + path + ": " + std::strerror(errno)};
        if (got == 0) {
            if (!IdentityOfDescriptor(opened.get(), file.identity))
                return Failure{"cannot look at " + path + ": " + std::strerror(errno)};
            return reading;
        }
        file.bytes.append(block, static_cast<size_t>(got));
    }
}

void RemoveFile(const std::string &path) { unlink(path.c_str()); }

void SleepFor(unsigned milliseconds) {
    timespec pause{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

unsigned long long MillisecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<unsigned long long>(now.tv_sec) * 1000ull +
           static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
}

}  // namespace tavixlist::replace_steps
