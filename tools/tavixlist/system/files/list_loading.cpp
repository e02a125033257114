#include "files/list_loading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/owned.h"
#include "list_model/parallel_work.h"

namespace tavixlist {
namespace {

Failure CannotOpen(const std::string &shown, const std::string &why) { return {"cannot open " + shown + ": " + why}; }
Failure CannotRead(const std::string &shown, const std::string &why) { return {"cannot read " + shown + ": " + why}; }

// The one test of the limit that every reading of a list applies.
bool WithinSizeLimit(uint64_t size) { return size < kListSizeLimit; }
Failure NotRead(uint64_t size) { return {ListTooLargeWords(size) + "; it is not read"}; }

// Reads `file` from where it stands to its end, appending to `bytes`.
Expected<void> ReadAllBytes(std::FILE *file, std::string &bytes) {
    char block[64 * 1024];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, file);
        bytes.append(block, n);
        if (n < sizeof block) break;
    }
    if (std::ferror(file)) return Failure{std::strerror(errno)};
    return {};
}

// The size of `file`, opened in binary mode, which is left at its start.
Expected<uint64_t> ListFileSize(std::FILE *file) {
#ifdef _WIN32
    const bool at_end = _fseeki64(file, 0, SEEK_END) == 0;
    const int64_t end = at_end ? _ftelli64(file) : -1;
#else
    const bool at_end = fseeko(file, 0, SEEK_END) == 0;
    const int64_t end = at_end ? static_cast<int64_t>(ftello(file)) : -1;
#endif
    if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) return Failure{std::strerror(errno)};
    return static_cast<uint64_t>(end);
}

// Reads `file`, opened in binary mode and of `size` bytes below the limit,
// from its start to its end and builds its model. The bytes are read
// straight into the model's own block, made for them at once, so that they
// are never copied into a buffer grown on the way.
Expected<ListModel> ReadListModel(std::FILE *file, uint64_t size) {
    const auto expected = static_cast<size_t>(size);
    ListBytes bytes = ListBytes::ForReading(expected, ThreadsFor(expected));
    const size_t n = std::fread(bytes.data(), 1, expected, file);
    const int more = n < expected ? EOF : std::fgetc(file);
    if (std::ferror(file)) return Failure{std::strerror(errno)};
    bytes.KeepFirst(n);
    if (more == EOF) return BuildListModel(std::move(bytes));
    // The file has grown since its size was taken: its bytes to its end,
    // held to the limit again.
    std::string longer(bytes.view());
    bytes = ListBytes();
    longer.push_back(static_cast<char>(more));
    if (Expected<void> read = ReadAllBytes(file, longer); !read) return std::move(read).failure();
    return ListModelOfBytes(std::move(longer));
}

}  // namespace

bool NamesNothing(const Argument &file) {
    std::error_code error;
    return std::filesystem::symlink_status(std::filesystem::path(file.native), error).type() ==
           std::filesystem::file_type::not_found;
}

Expected<ListModel> ListModelOfBytes(std::string bytes) {
    if (!WithinSizeLimit(bytes.size())) return NotRead(bytes.size());
    return BuildListModel(std::move(bytes));
}

Expected<void> RefuseTooLargeList(const NativePath &path, const std::string &shown) {
    const Expected<tavix::OwnedFile> raw = OpenForReading(path);
    if (!raw) return {};
    const Expected<uint64_t> size = ListFileSize(raw->get());
    if (!size) return {};
    if (WithinSizeLimit(*size)) return {};
    return Failure{"refused the list " + shown + ": " + ListTooLargeWords(*size)};
}

Expected<ListModel> LoadList(const NativePath &path, const std::string &shown, const ListLoading &how) {
    const Expected<tavix::OwnedFile> raw = OpenRegularFileForReading(path, how.writers);
    if (!raw) return CannotOpen(shown, raw.failure().message);
    const Expected<uint64_t> size = ListFileSize(raw->get());
    if (!size) return CannotRead(shown, size.failure().message);
    if (!WithinSizeLimit(*size)) {
        if (!how.sized_when_too_large) return CannotRead(shown, NotRead(*size).message);
        ListModel model;
        model.too_large_size = *size;
        return model;
    }
    Expected<ListModel> model = ReadListModel(raw->get(), *size);
    if (!model) return CannotRead(shown, model.failure().message);
    if (how.identity != nullptr && !IdentityOfOpenFile(raw->get(), *how.identity)) {
        return Failure{"cannot look at " + shown};
    }
    return model;
}

Expected<std::string> LoadBytes(const Argument &file) {
    const Expected<tavix::OwnedFile> raw = OpenRegularFileForReading(file.native);
    if (!raw) return CannotOpen(file.text, raw.failure().message);
    std::string bytes;
    if (const Expected<void> read = ReadAllBytes(raw->get(), bytes); !read)
        return CannotRead(file.text, read.failure().message);
    return bytes;
}

}  // namespace tavixlist
