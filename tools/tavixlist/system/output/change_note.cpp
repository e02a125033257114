#include "output/change_note.h"

#include "failure/exit_status.h"

namespace tavixlist {
namespace {

bool g_change_made = false;

}  // namespace

void NoteChangeMade() { g_change_made = true; }

int StatusAfterChange(int status) { return status == kExitFailed && g_change_made ? kExitChangedIncompletely : status; }

}  // namespace tavixlist
