#include "cases/list_cases.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "list/list_names.h"
#include "list/list_search.h"
#include "list_model/memory_list.h"

namespace tavixlist {
namespace {

// The decision's steps for a name and a version given, over a list in memory.
class ListSteps final : public tavix::CheckSteps {
public:
    ListSteps(std::string_view raw, const std::string &name) : raw_(raw), name_(name) {}

    // The version is always given: there is no file to read it from.
    uint64_t ReadVersion() override { return TAVIXVERSIONS_FILE_VERSION_NUMBER; }

    tavix::OwnedString FormName() override {
        tavix::OwnedString name(static_cast<char *>(std::malloc(name_.size() + 1)));
        if (!name) throw std::bad_alloc();
        std::memcpy(name.get(), name_.c_str(), name_.size() + 1);
        return name;
    }

    tavix::ListSearch SearchByName(const char *name) override {
        // The raw bytes, read in the library's own text mode, by its own search.
        MemoryList list{raw_};
        tavix::SearchOptions options;
        options.count_lines = true;
        options.ends = tavix::LineEnds::kTextMode;
        return tavix::SearchList(&list, MemoryList::Read, tavix::kExeNameKey, name, options);
    }

private:
    std::string_view raw_;
    const std::string &name_;
};

}  // namespace

CaseResult DecideCase(const ListModel &list, const ListCase &one) {
    ListSteps steps(list.Raw(), one.name);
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
