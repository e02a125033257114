// What each reason of the decision says in the tool's output, exactly: check,
// scan and test say it the same way.
#pragma once

#include "check/decision.h"

namespace tavixlist {

const char *ReasonPhrase(tavix::Reason reason);

}  // namespace tavixlist
