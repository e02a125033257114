// A name's bounds as show and diff print them, read as the check reads them.
#pragma once

#include <string>

#include "list_model/list_model.h"

namespace tavixlist {

// "1.2.0.0 to 1.5.65535.65535", "from 1.2.0.0 up", "up to 1.5.0.0" or "no
// bounds". A bound that reads otherwise than it is written carries its text:
// 'from 0.0.0.1 ("1.2")'.
std::string BoundsText(const ListName &name);
// The same, appended to `out`.
void AppendBoundsText(std::string &out, const ListName &name);

}  // namespace tavixlist
