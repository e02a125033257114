// The lint reads a list's raw bytes and applies the C runtime's text mode by
// itself, so that it also runs where there is no such runtime; the library
// reads through the runtime's text mode. On the same files the core's line
// reader must give the same lines over both.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "list/list_file.h"
#include "list/list_reader.h"
#include "temp_folder.h"
#include "lint/text_mode_source.h"

namespace {

using tavix::test::TempFolder;
using tavixlist::TextModeSource;

using Lines = std::vector<std::string>;

Lines ReadLines(void *source, tavix::ReadBlock read) {
    tavix::ListReader reader(source, read);
    Lines lines;
    if (!reader.ok()) {
        ADD_FAILURE() << "no memory for the reader";
        return lines;
    }
    tavix::ByteView line{};
    tavix::LineStatus status;
    while ((status = reader.ReadLine(&line)) == tavix::LineStatus::kLine) {
        lines.emplace_back(line.data, line.size);
    }
    EXPECT_EQ(status, tavix::LineStatus::kEnd);
    return lines;
}

Lines LinesThroughRuntime(const std::wstring &path) {
    // Opened and read as the library does it.
    std::FILE *file = nullptr;
    if (tavix::OpenListFile(path.c_str(), &file) != 0) {
        ADD_FAILURE() << "cannot open the file in text mode";
        return {};
    }
    Lines lines = ReadLines(file, tavix::ReadListFile);
    std::fclose(file);
    return lines;
}

Lines LinesThroughSource(const std::wstring &path) {
    std::FILE *file = nullptr;
    if (_wfopen_s(&file, path.c_str(), L"rb") != 0 || file == nullptr) {
        ADD_FAILURE() << "cannot open the file in binary mode";
        return {};
    }
    TextModeSource source(file);
    Lines lines = ReadLines(&source, TextModeSource::Read);
    std::fclose(file);
    return lines;
}

std::string Printable(const std::string &bytes) {
    std::string shown;
    for (const char c : bytes.substr(0, 60)) {
        char escape[8];
        std::snprintf(escape, sizeof escape, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X",
                      static_cast<unsigned char>(c));
        shown += escape;
    }
    return shown + (bytes.size() > 60 ? "... (" + std::to_string(bytes.size()) + " bytes)" : std::string());
}

// Where two readings part, shown briefly: lines here run to 64 KiB.
std::string FirstDifference(const Lines &ours, const Lines &runtime) {
    size_t at = 0;
    while (at < ours.size() && at < runtime.size() && ours[at] == runtime[at]) ++at;
    const auto line = [at](const Lines &lines) {
        return at < lines.size() ? Printable(lines[at]) : std::string("none");
    };
    return "lines " + std::to_string(ours.size()) + " and " + std::to_string(runtime.size()) + "; line " +
           std::to_string(at + 1) + " is " + line(ours) + " for the lint, " + line(runtime) + " for the library";
}

void ExpectAgreement(const std::vector<std::string> &contents) {
    const TempFolder folder;
    const std::wstring path = folder.File(L"IncompatibleApps.list");
    for (const std::string &raw : contents) {
        tavix::test::WriteFileBytes(path, raw);
        const Lines ours = LinesThroughSource(path);
        const Lines runtime = LinesThroughRuntime(path);
        if (ours != runtime) ADD_FAILURE() << "file " << Printable(raw) << ": " << FirstDifference(ours, runtime);
    }
}

TEST(TextModeAgreement, LineEndsEndMarksAndNulBytes) {
    using namespace std::string_literals;
    ExpectAgreement({
        ""s, "\r"s, "\n"s, "\r\n"s, "\r\r\n"s, "\n\r"s, "\r\r"s, "a\rb"s, "a\r\nb\r\n"s, "a\nb"s,
        "\x1a"s, "a\x1a"s, "a\x1a b\r\n"s, "\r\x1a\n"s, "\r\n\x1a"s, "\x1a\r\n"s, "a\r\x1a"s,
        "a\0b\r\n"s, "\0\r\n\0"s, "\r\0\n"s, "ExeName;A.exe\r\n\r\n\x1a" "ExeName;B.exe\r\n"s,
    });
}

// A CR LF split between two blocks of the runtime's buffer or of the source's.
TEST(TextModeAgreement, PairsAcrossBlockEdges) {
    std::vector<std::string> contents;
    for (const size_t edge : {size_t{512}, size_t{4096}, size_t{65536}}) {
        for (const size_t before : {edge - 2, edge - 1, edge, edge + 1}) {
            contents.push_back(std::string(before, 'x') + "\r\n" + "y\r\n");
            contents.push_back(std::string(before, 'x') + "\r" + "y");
            contents.push_back(std::string(before, 'x') + "\r");
            contents.push_back(std::string(before, 'x') + "\r\x1a" + "z\n");
        }
    }
    // Short lines past the first blocks, the CR LF of one of them split at
    // each edge, and a 0x1A further on.
    std::string many;
    while (many.size() < 70000) many += "ExeName;A.exe\r\n";
    for (const size_t edge : {size_t{4096}, size_t{65536}}) {
        for (const size_t shift : {size_t{0}, size_t{1}}) {
            std::string list = many;
            list.insert(edge - 1 - shift, "\r\n");
            contents.push_back(list + "\x1a" + "ExeName;B.exe\r\n");
        }
    }
    ExpectAgreement(contents);
}

// A 0x1A behind lines that nearly fill the reader's buffer: a runtime that
// reads a few bytes through its own small buffer could read on past it.
TEST(TextModeAgreement, EndBehindLongLines) {
    std::vector<std::string> contents;
    for (const size_t length : {size_t{65400}, size_t{65528}, size_t{65531}, size_t{65600}, size_t{131000}}) {
        contents.push_back("A;1\n" "Y;" + std::string(length, 'y') + "\n\x1a" + std::string(5000, 'z') +
                           "\nExeName;B.exe\n");
        contents.push_back("Y;" + std::string(length, 'y') + "\x1a" + "\nExeName;B.exe\n");
    }
    ExpectAgreement(contents);
}

TEST(TextModeAgreement, RandomLists) {
    std::mt19937 random(20240601);
    const std::string alphabet = "ab;;\r\r\n\n";
    std::vector<std::string> contents;
    for (int i = 0; i < 60; ++i) {
        std::string raw(std::uniform_int_distribution<size_t>(0, 9000)(random), 'a');
        for (char &c : raw) c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        if (i % 3 == 0 && !raw.empty()) raw[raw.size() / 2] = '\0';
        if (i % 5 == 0 && !raw.empty()) raw[std::uniform_int_distribution<size_t>(0, raw.size() - 1)(random)] = 0x1a;
        contents.push_back(raw);
    }
    ExpectAgreement(contents);
}

}  // namespace
