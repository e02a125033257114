#include "output/interrupt_windows.h"

namespace tavixlist {
namespace {

// Set by the system's handler thread, read by the copy and the command.
volatile LONG g_interrupted = 0;
BOOL g_cancel = FALSE;

BOOL WINAPI NoteInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    InterlockedExchange(&g_interrupted, 1);
    InterlockedExchange(reinterpret_cast<volatile LONG *>(&g_cancel), TRUE);
    return TRUE;
}

}  // namespace

InterruptGuard::InterruptGuard() { SetConsoleCtrlHandler(NoteInterrupt, TRUE); }

InterruptGuard::~InterruptGuard() { SetConsoleCtrlHandler(NoteInterrupt, FALSE); }

bool InterruptGuard::Interrupted() { return InterlockedCompareExchange(&g_interrupted, 0, 0) != 0; }

BOOL *InterruptGuard::CancelFlag() { return &g_cancel; }

}  // namespace tavixlist
