// The library's own module handle, stored at every load notification.
#pragma once

#include <windows.h>

// Null until the first load notification; never cleared.
HMODULE LibraryModule();
