#include "files/list_write.h"

#include "files/file_replace.h"

namespace tavixlist {

Expected<void> WriteList(const Argument &file, std::span<const std::string_view> pieces, const FileIdentity &read) {
    bool changed = false;
    ReplaceOptions options;
    options.expected = &read;
    options.changed_meanwhile = &changed;
    const Expected<Replaced> replaced = ReplaceFileAtomically(file.native, pieces, options);
    if (replaced) return {};
    if (changed) return replaced.failure();
    return Failure{"cannot write " + file.text + ", which is as it was: " + replaced.failure().message};
}

}  // namespace tavixlist
