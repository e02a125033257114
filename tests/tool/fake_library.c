/* A stand-in TavixVersions.dll whose check answers FAKE_ANSWER whatever it is
 * asked, so that the tool's comparison of the library's answer with its own
 * explanation can be seen to fail. */
#include <stdint.h>
#include <wchar.h>

__declspec(dllexport) unsigned char CheckCompatibilityOfApplication(const wchar_t *path, uint64_t version) {
    (void)path;
    (void)version;
    return FAKE_ANSWER;
}
