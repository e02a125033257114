/* Another process that opens a file for deletion again and again, as one that
 * renames or deletes it does. Exit status: 0 when every open succeeded, 1 when
 * any was refused with a sharing violation, 2 for any other failure.
 *   reader_delete_opener.exe PATH COUNT */
#include <windows.h>

#include <stdlib.h>

int wmain(int argc, wchar_t **argv) {
    if (argc != 3) return 2;
    const long count = wcstol(argv[2], NULL, 10);
    int status = 0;
    for (long i = 0; i < count; ++i) {
        const HANDLE file = CreateFileW(argv[1], DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_SHARING_VIOLATION) return 1;
            status = 2;
            continue;
        }
        CloseHandle(file);
    }
    return status;
}
