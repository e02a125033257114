#include "files/list_write.h"

#include "files/file_replace.h"

namespace tavixlist {

Expected<void> WriteList(const Argument &file, std::string_view bytes) {
    const Expected<Replaced> replaced = ReplaceFileAtomically(file.native, bytes, ReplaceOptions{});
    if (replaced) return {};
    return Failure{"cannot write " + file.text + ", which is as it was: " + replaced.failure().message};
}

}  // namespace tavixlist
