#include "files/list_loading.h"

#include <filesystem>

#include "base/owned.h"

namespace tavixlist {
namespace {

Failure CannotOpen(const std::string &shown, const std::string &why) { return {"cannot open " + shown + ": " + why}; }
Failure CannotRead(const std::string &shown, const std::string &why) { return {"cannot read " + shown + ": " + why}; }

}  // namespace

bool NamesNothing(const Argument &file) {
    std::error_code error;
    return std::filesystem::symlink_status(std::filesystem::path(file.native), error).type() ==
           std::filesystem::file_type::not_found;
}

Expected<ListModel> LoadList(const NativePath &path, const std::string &shown, const ListLoading &how) {
    const Expected<tavix::OwnedFile> raw = OpenRegularFileForReading(path, how.writers);
    if (!raw) return CannotOpen(shown, raw.failure().message);
    const Expected<uint64_t> size = ListFileSize(raw->get());
    if (!size) return CannotRead(shown, size.failure().message);
    if (*size >= kListSizeLimit && how.sized_when_too_large) {
        ListModel model;
        model.too_large_size = *size;
        return model;
    }
    Expected<ListModel> model = ReadListModel(raw->get());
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
