// The compatibility decision, written once: the library, the tool's
// explanation and the tool's list tests all reach their answers through it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/owned.h"
#include "list/list_search.h"

namespace tavix {

enum class Reason {
    kNoName,       // no file name could be formed
    kNoList,       // the list cannot be located, opened or read whole
    kNotListed,    // no line has the name as its "ExeName"
    kNoVersion,    // a bound needed the version, which was to be read from the file, and none could be
    kBelowMin,     // below "MinVersion"
    kAboveMax,     // above "MaxVersion"
    kInsideRange,  // listed, with a bound, and inside it
    kNoBounds,     // listed without "MinVersion" and "MaxVersion"
};

// What the decision asks on its way, in its order. The library answers from
// the platform and the list beside it; the tool may answer otherwise (a name
// and a list it was given).
class CheckSteps {
public:
    // The application's file name in UTF-8, or null when it has none.
    virtual OwnedString FormName() = 0;
    // The list searched for the first line whose "ExeName" is `name`.
    virtual ListSearch SearchByName(const char *name) = 0;
    // The application's packed file version, asked only when none was given
    // and the deciding line has a bound; all ones when it has none.
    virtual uint64_t ReadVersion() = 0;

protected:
    ~CheckSteps() = default;
};

struct Verdict {
    bool compatible = true;
    Reason reason = Reason::kNoName;
    uint64_t version = 0;         // the version judged; all ones when none was given and none was read
    OwnedString name;             // once formed
    ListSearch search;            // once the list was searched
    const char *lowest = nullptr;   // "MinVersion" of the deciding line, when it has one
    const char *highest = nullptr;  // "MaxVersion" of the deciding line, when it has one
};

// Decides for an application with `version` (all ones: read it through
// `steps`): only a version outside the compatible range of its first line
// (CompatibleRangeOf) is incompatible; every failure on the way answers
// compatible, so the order of the steps changes no answer. The version is
// read after the search, and only when that line has a bound: most programs
// asked about are not listed, and their files are then never opened.
Verdict DecideCompatibility(uint64_t version, CheckSteps &steps);

}  // namespace tavix
