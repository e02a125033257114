#include "check/windows/application_steps.h"

#include "check/windows/identity.h"
#include "list/list_names.h"

namespace tavix {

OwnedString ApplicationSteps::FormName() { return FormExeName(path_); }

ListSearch ApplicationSteps::SearchByName(const char *name) {
    return SearchListBeside(library_, kExeNameKey, name, numbers_);
}

uint64_t ApplicationSteps::ReadVersion() { return ReadFileVersion(path_); }

}  // namespace tavix
