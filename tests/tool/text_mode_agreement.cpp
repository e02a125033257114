// The library reads the list's raw bytes through the platform and applies
// the C runtime's text mode by itself, in the core; the tool's list model,
// which lint, check and the keeper judge, reads through the same core code.
// On the same files the core's line reader must give the same
// lines over that reading as over the runtime's own "rt" reading. A text mode
// with a known fault (a CR LF split between two reads taken apart) must fail
// the same comparison, so that the files below are known to reach the edges.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/owned.h"
#include "base/windows/owned_handle.h"
#include "files/list_loading.h"
#include "list/windows/list_file.h"
#include "list/list_reader.h"
#include "list_model/list_model.h"
#include "temp_folder.h"
#include "translating_source.h"

namespace {

using tavix::test::TempFolder;

using Lines = std::vector<std::string>;

Lines ReadLines(void *source, tavix::ReadBlock read, tavix::ScanWidth width = tavix::ScanWidth::k16Bytes,
                tavix::LineEnds ends = tavix::LineEnds::kLf) {
    tavix::ListReader reader(source, read, tavix::kMaxLineLength, width, ends);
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

size_t ReadStream(void *source, char *into, size_t capacity, bool *failed) {
    auto *file = static_cast<std::FILE *>(source);
    const size_t got = std::fread(into, 1, capacity, file);
    if (got < capacity && std::ferror(file)) *failed = true;
    return got;
}

// The C runtime's text mode. Unbuffered: every read goes straight to the file
// into the reader's buffer; Wine's runtime reads on past a byte 0x1A that it
// meets while filling a stream's own buffer, and its direct reads stop there.
Lines LinesThroughRuntime(const std::wstring &path) {
    std::FILE *opened = nullptr;
    if (_wfopen_s(&opened, path.c_str(), L"rt") != 0 || opened == nullptr) {
        ADD_FAILURE() << "cannot open the file in text mode";
        return {};
    }
    const tavix::OwnedFile file(opened);
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return ReadLines(file.get(), ReadStream);
}

// Opened and read as the library's search does it: the raw bytes straight
// into the reader, which applies the text mode as it scans.
Lines LinesThroughLibrary(const std::wstring &path) {
    tavix::OwnedHandle file;
    if (tavix::OpenListFile(path.c_str(), &file) != 0) {
        ADD_FAILURE() << "cannot open the list as the library does";
        return {};
    }
    return ReadLines(file.get(), tavix::ReadListFile, tavix::ProcessorScanWidth(), tavix::LineEnds::kTextMode);
}

// The tests' translating text mode under a reader of LF lines: a second
// oracle beside the runtime, taken apart from the library's reading.
Lines LinesThroughTranslatingSource(const std::wstring &path) {
    tavix::OwnedHandle file;
    if (tavix::OpenListFile(path.c_str(), &file) != 0) {
        ADD_FAILURE() << "cannot open the list as the library does";
        return {};
    }
    tavix::test::TranslatingSource text(file.get(), tavix::ReadListFile);
    return ReadLines(&text, tavix::test::TranslatingSource::Read);
}

// The tool's one reading of the list, which lint, check and the keeper judge.
Lines LinesThroughModel(const std::wstring &path) {
    const tavixlist::Expected<tavixlist::ListModel> model = tavixlist::LoadList(path, "the list");
    if (!model) {
        ADD_FAILURE() << "the model cannot be read: " << model.failure().message;
        return {};
    }
    Lines lines;
    for (const tavixlist::ListLine &line : model->lines) lines.emplace_back(model->Text(line));
    return lines;
}

// The known fault: each read translated on its own, so that a CR that ends
// one read stays a CR even when the next read begins with its LF.
size_t ReadEachBlockAlone(void *source, char *into, size_t capacity, bool *failed) {
    const size_t got = tavix::ReadListFile(source, into, capacity, failed);
    size_t mark = got;
    bool trailing_cr = false;
    const size_t text = tavix::test::TranslateTextMode(into, got, true, &mark, &trailing_cr);
    if (mark != got) *failed = true;  // the files that hold a 0x1A are not what this fault is about
    return text;
}

Lines LinesThroughBrokenTextMode(const std::wstring &path) {
    tavix::OwnedHandle file;
    if (tavix::OpenListFile(path.c_str(), &file) != 0) return {};
    return ReadLines(file.get(), ReadEachBlockAlone);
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
std::string FirstDifference(const Lines &ours, const Lines &runtime, const char *who) {
    size_t at = 0;
    while (at < ours.size() && at < runtime.size() && ours[at] == runtime[at]) ++at;
    const auto line = [at](const Lines &lines) {
        return at < lines.size() ? Printable(lines[at]) : std::string("none");
    };
    return "lines " + std::to_string(ours.size()) + " and " + std::to_string(runtime.size()) + "; line " +
           std::to_string(at + 1) + " is " + line(ours) + " for " + who + ", " + line(runtime) + " for the runtime";
}

// Each file read by the runtime, the library, the translating source and the tool's model; the files on
// which the known fault parts from the runtime are counted into *caught.
void ExpectAgreement(const std::vector<std::string> &contents, size_t *caught = nullptr) {
    const TempFolder folder;
    const std::wstring path = folder.File(L"IncompatibleApps.list");
    for (const std::string &raw : contents) {
        tavix::test::WriteFileBytes(path, raw);
        const Lines runtime = LinesThroughRuntime(path);
        const Lines library = LinesThroughLibrary(path);
        const Lines source = LinesThroughTranslatingSource(path);
        const Lines model = LinesThroughModel(path);
        if (library != runtime) {
            ADD_FAILURE() << "file " << Printable(raw) << ": " << FirstDifference(library, runtime, "the library");
        }
        if (source != runtime) {
            ADD_FAILURE() << "file " << Printable(raw) << ": "
                          << FirstDifference(source, runtime, "the translating source");
        }
        if (model != runtime) {
            ADD_FAILURE() << "file " << Printable(raw) << ": " << FirstDifference(model, runtime, "the tool's model");
        }
        if (caught != nullptr && raw.find('\x1a') == std::string::npos && LinesThroughBrokenTextMode(path) != runtime) {
            ++*caught;
        }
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

// A 0x1A after lines that nearly fill the reader's buffer: a runtime that
// reads a few bytes through its own small buffer could read on past it.
TEST(TextModeAgreement, EndAfterLongLines) {
    std::vector<std::string> contents;
    for (const size_t length : {size_t{65400}, size_t{65528}, size_t{65531}, size_t{65600}, size_t{131000}}) {
        contents.push_back("A;1\n" "Y;" + std::string(length, 'y') + "\n\x1a" + std::string(5000, 'z') +
                           "\nExeName;B.exe\n");
        contents.push_back("Y;" + std::string(length, 'y') + "\x1a" + "\nExeName;B.exe\n");
    }
    ExpectAgreement(contents);
}

// The library's reads: the first asks for one byte less than 64 KiB, the
// later ones for what the line carried over leaves. A CR, a CR LF, a CR CR LF,
// a CR before a 0x1A and before the end, and a 0x1A at each of those edges;
// lines of every phase against the later edges. A text mode that takes each
// read on its own must part from the runtime here.
TEST(TextModeAgreement, EdgesOfTheLibrarysReads) {
    std::vector<std::string> contents;
    for (const size_t edge : {size_t{65535}, size_t{65536}, size_t{131070}}) {
        for (const size_t before : {edge - 2, edge - 1, edge, edge + 1}) {
            const std::string lead(before, 'x');
            for (const char *tail : {"\r\ny\r\n", "\r\r\ny", "\r", "\r\r", "\r\x1a" "z\n", "\x1a" "z\r\n",
                                     "\n\x1a", "\r\n\x1a" "ExeName;B.exe\r\n"}) {
                contents.push_back(lead + tail);
            }
        }
    }
    for (size_t shift = 0; shift < 15; ++shift) {
        std::string list(shift, 'x');
        while (list.size() < 200000) list += "ExeName;A.exe\r\n";
        contents.push_back(list + "\r");
    }
    size_t caught = 0;
    ExpectAgreement(contents, &caught);
    EXPECT_GT(caught, 0u) << "a text mode that takes each read on its own passed every file";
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
