#include "check/application_steps.h"

#include <utility>

#include "check/identity.h"
#include "list/list_names.h"

namespace tavix {

uint64_t ApplicationSteps::ReadVersion() { return ReadFileVersion(path_); }

OwnedString ApplicationSteps::FormName() { return FormExeName(path_); }

NameSearch ApplicationSteps::SearchByName(const char *name) {
    ListSearch list = SearchListBeside(library_, kExeNameKey, name, numbers_);
    problem_ = list.problem;
    open_error_ = list.error;
    read_failure_ = list.read_failure;
    NameSearch search;
    search.result = list.result;
    search.entry = std::move(list.entry);
    search.line_number = list.line_number;
    return search;
}

}  // namespace tavix
