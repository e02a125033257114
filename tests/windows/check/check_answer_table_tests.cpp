// The check's answers over every kind of line and every kind of program, with
// the version read from the program and given by the caller, written out as
// the library has always given them: a change in the order in which the check
// reads the version, forms the name and searches the list changes no answer.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/windows/owned_handle.h"
#include "case_name.h"
#include "check_support.h"
#include "own_version.h"
#include "shared_library_suite.h"

namespace tavix::test {
namespace {

constexpr uint64_t kTop = 0xFFFFFFFFFFFFFFFE;  // the highest version that can be asked about

// The kinds of line, each bounded around the program's own version V (a
// program without one stands for 1.2.3.4). The strings of answers below
// follow this order.
struct LineKind {
    const char *name;
    std::string (*bounds)(uint64_t v);
};

const std::array<LineKind, 9> kLines = {{
    {"not listed", nullptr},
    {"no bounds", [](uint64_t) { return std::string(";Vendor;Tavix"); }},
    {"min V", [](uint64_t v) { return Min(v); }},
    {"min V+1", [](uint64_t v) { return Min(v + 1); }},
    {"max V", [](uint64_t v) { return Max(v); }},
    {"max V-1", [](uint64_t v) { return Max(v - 1); }},
    {"min V, max V", [](uint64_t v) { return Min(v) + Max(v); }},
    {"min V+1, max V+2", [](uint64_t v) { return Min(v + 1) + Max(v + 2); }},
    {"min V-2, max V-1", [](uint64_t v) { return Min(v - 2) + Max(v - 1); }},
}};

// Answers for a version inside, below and above each line: V given, or the
// program's own V read from its file.
constexpr char kAnswersForV[] = "111010100";
// Answers for the highest version given: above every MaxVersion.
constexpr char kAnswersForTop[] = "111100000";
// Answers when no version could be read, or no list: compatible whatever the line.
constexpr char kAlwaysCompatible[] = "111111111";

enum class Program {
    Own,          // the null path: this test program, 7.1.3.2
    Versioned,    // 1.2.3.4
    Plugin,       // a DLL, 2.0.0.7
    Unversioned,  // no version resource
    AllOnes,      // 65535.65535.65535.65535, which means none
    ShortFixedInfo,  // a root value shorter than the fixed file information
    NotAProgram,  // text
    Empty,        // a file of no bytes
    Missing,      // no file at all
    Folder,       // a folder named like a program
    HeldAlone,    // a copy of Versioned.exe that another handle holds without sharing
};

struct AnswerRow {
    const char *name;
    Program program;
    const char *file_name;  // as the list names it
    uint64_t v;             // the program's own version, or 1.2.3.4 for one without
    const char *read;       // answers with the version read from the program
};

void PrintTo(const AnswerRow &row, std::ostream *os) { *os << row.name; }

class AnswerTable : public SharedLibrarySuite<AnswerRow> {
protected:
    static void SetUpTestSuite() {
        SharedLibrarySuite::SetUpTestSuite();
        folder().Write(L"NotAProgram.exe", "This text stands where a program should be.\r\n");
        folder().Write(L"Empty.exe", "");
        CreateDirectoryW(folder().File(L"Folder.exe").c_str(), nullptr);
        const std::wstring held = folder().File(L"HeldAlone.exe");
        CopyFileW(VersionedProgram().c_str(), held.c_str(), FALSE);
        holder_ = new OwnedHandle(
            CreateFileW(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    }
    static void TearDownTestSuite() {
        delete holder_;
        holder_ = nullptr;
        SharedLibrarySuite::TearDownTestSuite();
    }

    static std::wstring PathOf(Program program) {
        switch (program) {
            case Program::Own: return {};
            case Program::Versioned: return VersionedProgram();
            case Program::Plugin: return PluginLibrary();
            case Program::Unversioned: return UnversionedProgram();
            case Program::AllOnes: return AllOnesProgram();
            case Program::ShortFixedInfo: return ShortFixedInfoProgram();
            case Program::NotAProgram: return folder().File(L"NotAProgram.exe");
            case Program::Empty: return folder().File(L"Empty.exe");
            case Program::Missing: return folder().File(L"Missing.exe");
            case Program::Folder: return folder().File(L"Folder.exe");
            case Program::HeldAlone: return folder().File(L"HeldAlone.exe");
        }
        return {};
    }

    // Asks for `version` under each kind of line, and under no list at all.
    void ExpectAnswers(const AnswerRow &row, uint64_t version, const char *what, const char *expected) {
        const LibraryCopy &library = this->library();
        const std::wstring path = PathOf(row.program);
        const wchar_t *argument = row.program == Program::Own ? nullptr : path.c_str();
        for (size_t i = 0; i < kLines.size(); ++i) {
            const LineKind &line = kLines[i];
            const std::string listed = line.bounds == nullptr ? "Other.exe" : row.file_name;
            const std::string bounds = line.bounds == nullptr ? Min(row.v + 1) : line.bounds(row.v);
            library.WriteList("ExeName;Before.exe\r\nExeName;" + listed + bounds + "\r\nExeName;After.exe\r\n");
            const std::string call = std::string(row.name) + ", " + what + ", line \"" + line.name + "\"";
            EXPECT_EQ(CheckByte(library, argument, version), expected[i] - '0') << call;
            ExpectNothingLeft(call);
        }
        library.RemoveList();
        EXPECT_EQ(CheckByte(library, argument, version), 1) << row.name << ", " << what << ", no list";
        ExpectNothingLeft(std::string(row.name) + ", no list");
    }

    static inline OwnedHandle *holder_ = nullptr;
};

TEST_P(AnswerTable, AnswersAsTheLibraryAlwaysHas) {
    const AnswerRow &row = GetParam();
    ASSERT_TRUE(library().loaded());
    const std::wstring path = PathOf(row.program);
    switch (row.program) {
        case Program::Own: break;
        case Program::Missing: ASSERT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES); break;
        case Program::HeldAlone: {
            ASSERT_TRUE(*holder_) << "the copy could not be held";
            const OwnedHandle reader(
                CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_FALSE(reader) << "the copy is not held alone";
            break;
        }
        default: ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the fixture is missing";
    }
    ExpectAnswers(row, kReadVersion, "version read", row.read);
    ExpectAnswers(row, row.v, "version V given", kAnswersForV);
    ExpectAnswers(row, kTop, "highest version given", kAnswersForTop);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, AnswerTable,
    ::testing::Values(
        AnswerRow{"own_program", Program::Own, TAVIX_OWN_NAME, OWN_FILE_VERSION_PACKED, kAnswersForV},
        AnswerRow{"versioned", Program::Versioned, "Versioned.exe", kVersionedFileVersion, kAnswersForV},
        AnswerRow{"dll", Program::Plugin, "Plugin.dll", kPluginFileVersion, kAnswersForV},
        AnswerRow{"no_version_resource", Program::Unversioned, "Unversioned.exe", kVersionedFileVersion,
                  kAlwaysCompatible},
        AnswerRow{"all_ones", Program::AllOnes, "AllOnes.exe", kVersionedFileVersion, kAlwaysCompatible},
        AnswerRow{"fixed_info_too_short", Program::ShortFixedInfo, "ShortFixedInfo.exe", kVersionedFileVersion,
                  kAlwaysCompatible},
        AnswerRow{"not_a_program", Program::NotAProgram, "NotAProgram.exe", kVersionedFileVersion,
                  kAlwaysCompatible},
        AnswerRow{"empty_file", Program::Empty, "Empty.exe", kVersionedFileVersion, kAlwaysCompatible},
        AnswerRow{"missing_file", Program::Missing, "Missing.exe", kVersionedFileVersion, kAlwaysCompatible},
        AnswerRow{"folder", Program::Folder, "Folder.exe", kVersionedFileVersion, kAlwaysCompatible},
        AnswerRow{"held_alone", Program::HeldAlone, "HeldAlone.exe", kVersionedFileVersion, kAlwaysCompatible}),
    CaseName());

}  // namespace
}  // namespace tavix::test
