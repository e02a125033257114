#include "child_process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "base/windows/owned_handle.h"

namespace tavix::test {

unsigned long RunProgram(std::wstring command_line) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line it is given, so it gets the buffer of this
    // function's own copy, never a constant string.
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << "cannot start a program, error " << GetLastError();
        return kProgramFailed;
    }
    const OwnedHandle thread(process.hThread);
    const OwnedHandle running(process.hProcess);
    if (WaitForSingleObject(running.get(), 120000) != WAIT_OBJECT_0) {
        TerminateProcess(running.get(), kProgramFailed);
        ADD_FAILURE() << "a program did not end within two minutes";
        return kProgramFailed;
    }
    DWORD status = kProgramFailed;
    GetExitCodeProcess(running.get(), &status);
    return status;
}

}  // namespace tavix::test
