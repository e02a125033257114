#include "cases/list_cases.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "list/list_search.h"

namespace tavixlist {
namespace {

// The decision's steps for a name and a version given, over a list's model.
class ListSteps final : public tavix::CheckSteps {
public:
    ListSteps(const ListModel &list, const std::string &name) : list_(list), name_(name) {}

    // The version is always given: there is no file to read it from.
    uint64_t ReadVersion() override { return TAVIXVERSIONS_FILE_VERSION_NUMBER; }

    tavix::OwnedString FormName() override {
        tavix::OwnedString name(static_cast<char *>(std::malloc(name_.size() + 1)));
        if (!name) throw std::bad_alloc();
        std::memcpy(name.get(), name_.c_str(), name_.size() + 1);
        return name;
    }

    // The model read the list with the library's own reader and grammar, and
    // knows each name's deciding line, the first whose "ExeName" it is, the
    // line that the library's search finds: a case is a look-up.
    tavix::ListSearch SearchByName(const char *name) override {
        tavix::ListSearch search;
        const ListName *listed = list_.Find(name);
        if (listed == nullptr) {
            search.result = tavix::SearchResult::kNotFound;
            return search;
        }
        search.entry = EntryOf(list_, list_.Line(listed->line));
        search.result = tavix::SearchResult::kFound;
        search.line_number = listed->line;
        return search;
    }

private:
    const ListModel &list_;
    const std::string &name_;
};

}  // namespace

CaseResult DecideCase(const ListModel &list, const ListCase &one) {
    ListSteps steps(list, one.name);
    const tavix::Verdict verdict = tavix::DecideCompatibility(one.version, steps);
    CaseResult result;
    result.compatible = verdict.compatible;
    result.reason = verdict.reason;
    if (verdict.search.result == tavix::SearchResult::kFound) result.list_line = verdict.search.line_number;
    if (verdict.lowest != nullptr) result.lowest = verdict.lowest;
    if (verdict.highest != nullptr) result.highest = verdict.highest;
    return result;
}

}  // namespace tavixlist
