#include "native/argument.h"

namespace tavixlist {

std::string PathText(const std::string &path) { return path; }

}  // namespace tavixlist
