#include "files/list_loading.h"

#include <filesystem>

#include "base/owned.h"

namespace tavixlist {
namespace {

Failure CannotOpen(const Argument &file, const std::string &why) { return {"cannot open " + file.text + ": " + why}; }
Failure CannotRead(const Argument &file, const std::string &why) { return {"cannot read " + file.text + ": " + why}; }

}  // namespace

bool NamesNothing(const Argument &file) {
    std::error_code error;
    return std::filesystem::symlink_status(std::filesystem::path(file.native), error).type() ==
           std::filesystem::file_type::not_found;
}

Expected<ListModel> LoadList(const Argument &file, const ListLoading &how) {
    std::string error;
    const tavix::OwnedFile raw = OpenRegularFileForReading(file.native, error, nullptr, how.writers);
    if (!raw) return CannotOpen(file, error);
    uint64_t size = 0;
    if (!ListFileSize(raw.get(), size, error)) return CannotRead(file, error);
    if (size >= kListSizeLimit && how.sized_when_too_large) {
        ListModel model;
        model.too_large_size = size;
        return model;
    }
    ListModel model;
    if (!ReadListModel(raw.get(), model, error)) return CannotRead(file, error);
    return model;
}

Expected<std::string> LoadBytes(const Argument &file) {
    std::string error;
    const tavix::OwnedFile raw = OpenRegularFileForReading(file.native, error);
    if (!raw) return CannotOpen(file, error);
    std::string bytes;
    if (!ReadAllBytes(raw.get(), bytes, error)) return CannotRead(file, error);
    return bytes;
}

}  // namespace tavixlist
