#include "text/reason_phrase.h"

namespace tavixlist {

const char *ReasonPhrase(tavix::Reason reason) {
    switch (reason) {
        case tavix::Reason::kNoVersion: return "no version resource";
        case tavix::Reason::kNoName: return "no file name";
        case tavix::Reason::kNoList: return "no list";
        case tavix::Reason::kNotListed: return "not listed";
        case tavix::Reason::kBelowMin: return "below \"MinVersion\"";
        case tavix::Reason::kAboveMax: return "above \"MaxVersion\"";
        case tavix::Reason::kInsideRange: return "inside the range";
        case tavix::Reason::kNoBounds: return "no bounds";
    }
    return "unknown";
}

}  // namespace tavixlist
