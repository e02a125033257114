#include "files/list_write.h"

#include "files/file_replace.h"

namespace tavixlist {

Expected<void> WriteList(const Argument &file, std::string_view bytes, const FileIdentity &read) {
    bool changed = false;
    ReplaceOptions options;
    options.expected = &read;
    options.changed_meanwhile = &changed;
    const Expected<Replaced> replaced = ReplaceFileAtomically(file.native, bytes, options);
    if (replaced) return {};
    if (changed) return replaced.failure();
    return Failure{"cannot write " + file.text + ", which is as it was: " + replaced.failure().message};
}

}  // namespace tavixlist
