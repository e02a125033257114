/*
 * Turns a file named on the command line into bytes or a model, and a failure into a message and
 * an exit status. LoadListOrNew checks the path first and hands over to LoadList unless nothing
 * stands there. *status is written only on failure, so callers must test the bool before using it.
 */
#include "keeper/list_input.h"

#include <filesystem>

#include "base/owned.h"
#include "cli/commands.h"
#include "platform/file_open.h"

namespace tavixlist {

bool LoadBytes(std::string_view command, const Argument &file, std::string &bytes, int *status) {
    std::string error;
    const tavix::OwnedFile raw = OpenRegularFileForReading(file.native, error);
    if (!raw) {
        *status = Trouble(command, "cannot open " + file.text + ": " + error);
        return false;
    }
    // ReadAllBytes appends, so whatever `bytes` held before stays in front.
    if (!ReadAllBytes(raw.get(), bytes, error)) {
        *status = Trouble(command, "cannot read " + file.text + ": " + error);
        return false;
    }
    return true;
}

bool LoadList(std::string_view command, const Argument &file, ListModel &model, int *status) {
    std::string error;
    const tavix::OwnedFile raw = OpenRegularFileForReading(file.native, error);
    if (!raw) {
        *status = Trouble(command, "cannot open " + file.text + ": " + error);
        return false;
    }
    // A list of 2 GiB or more is refused before it is read, as lint does.
    if (!ReadListModel(raw.get(), model, error)) {
        *status = Trouble(command, "cannot read " + file.text + ": " + error);
        return false;
    }
    return true;
}

bool LoadListOrNew(std::string_view command, const Argument &file, bool create, ListModel &model, int *status) {
    std::error_code error;
    // symlink_status does not follow a link, so a dangling link counts as existing and goes to
    // LoadList instead of passing for a new list. Errors other than a missing path go there too
    // and are reported on opening.
    if (std::filesystem::symlink_status(std::filesystem::path(file.native), error).type() ==
        std::filesystem::file_type::not_found) {
        if (!create) {
            *status = Trouble(command, "the list " + file.text + " does not exist; --create makes it");
            return false;
        }
        model = ListModel{};
        return true;
    }
    return LoadList(command, file, model, status);
}

}  // namespace tavixlist
