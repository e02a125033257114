/*
 * Turns the fixtures' build-time names into paths, writes the lines of a list, and makes the call
 * whose answer and leftovers the tests judge. Line joins a name to bounds such as Min and Max
 * give, which write their numbers with Hex. CheckByte makes the call; ExpectNothingLeft then reads
 * the ledger, so it belongs after the call has returned.
 */
#include "check_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tavix::test {

std::wstring VersionedProgram() { return WindowsPathOf(TAVIX_FIXTURE_VERSIONED); }
std::wstring AllOnesProgram() { return WindowsPathOf(TAVIX_FIXTURE_ALL_ONES); }
std::wstring UnversionedProgram() { return WindowsPathOf(TAVIX_FIXTURE_UNVERSIONED); }
std::wstring PluginLibrary() { return WindowsPathOf(TAVIX_FIXTURE_PLUGIN); }
std::wstring WholeFixedInfoProgram() { return WindowsPathOf(TAVIX_FIXTURE_WHOLE_FIXED_INFO); }
std::wstring ShortFixedInfoProgram() { return WindowsPathOf(TAVIX_FIXTURE_SHORT_FIXED_INFO); }

std::string Hex(uint64_t version) {
    // Sixteen digits and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(version));
    return text;
}

std::string Min(uint64_t version) { return ";MinVersion;" + Hex(version); }
std::string Max(uint64_t version) { return ";MaxVersion;" + Hex(version); }
std::string Line(const std::string &name, const std::string &bounds) { return "ExeName;" + name + bounds + "\n"; }

int CheckByte(const LibraryCopy &library, const wchar_t *path, uint64_t version) {
    using ByteResult = unsigned char (*)(const wchar_t *, uint64_t);
    // Typed to return unsigned char, so a stray 2 comes back as 2 instead of being taken for true.
    const auto check = export_cast<ByteResult>(library.api().CheckCompatibilityOfApplication);
    return check(path, version);
}

void ExpectNothingLeft(const std::string &after) {
    // One copy, so the five checks describe the same moment.
    const RuntimeLedger ledger = Ledger();
    EXPECT_EQ(ledger.live_blocks, 0u) << "blocks left allocated after " << after;
    EXPECT_EQ(ledger.open_files, 0u) << "files left open after " << after;
    EXPECT_EQ(ledger.foreign_releases, 0u) << "foreign blocks released by " << after;
    EXPECT_EQ(ledger.live_modules, 0u) << "modules left loaded after " << after;
    EXPECT_EQ(ledger.foreign_module_releases, 0u) << "modules it never loaded released by " << after;
}

}  // namespace tavix::test
