/*
 * Repeats the check of one application step by step and records in an Explanation what settled it:
 * the version, the file name, the list, the matching line and its bounds. A step that cannot go on
 * sets a reason and returns at once, so later steps may rely on what earlier ones found. What the
 * steps allocate or open is held by small owning types, which release it on each of these returns.
 */
#include "check_explanation.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "TavixVersions.h"
#include "identity.h"
#include "list_file.h"
#include "list_location.h"
#include "list_search.h"
#include "version_format.h"
#include "version_text.h"

namespace tavixlist {
namespace {

struct EntryDeleter {
    void operator()(BlacklistEntry *entry) const { BlacklistEntry_Free(entry); }
};
struct FreeDeleter {
    void operator()(char *name) const { std::free(name); }
};
// A unique_ptr does not call its deleter for a null pointer, so fclose never gets one.
struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};


// The line's text up to any NUL byte: the entry's pairs joined again.
std::string LineText(const BlacklistEntry &entry) {
    // The pairs ExeName, a.exe and MinVersion, 2 give "ExeName;a.exe;MinVersion;2"; an entry
    // without pairs gives an empty text.
    std::string text;
    for (int32_t i = 0; i < entry.count; ++i) {
        if (i > 0) text += ';';
        text.append(entry.keys[i]).append(";").append(entry.values[i]);
    }
    return text;
}

}  // namespace

const char *ReasonPhrase(Reason reason) {
    switch (reason) {
        case Reason::kNoVersion: return "no version resource";
        case Reason::kNoName: return "no file name";
        case Reason::kNoList: return "no list";
        case Reason::kNotListed: return "not listed";
        case Reason::kBelowMin: return "below \"MinVersion\"";
        case Reason::kAboveMax: return "above \"MaxVersion\"";
        case Reason::kInsideRange: return "inside the range";
        case Reason::kNoBounds: return "no bounds";
    }
    return "unknown";
}

Explanation ExplainCheck(const std::wstring &path, uint64_t version, bool version_given, HMODULE library) {
    Explanation e;
    // A caller can give kReadFromFile itself, which also asks for a reading, so that case has an
    // origin of its own. With version_given false the version has to be kReadFromFile, or it is
    // used as it stands.
    e.origin = !version_given ? VersionOrigin::kRead
               : version == kReadFromFile ? VersionOrigin::kGivenReadsIt
                                          : VersionOrigin::kGiven;
    e.version = version;
    if (version == kReadFromFile) {
        e.version = FileVersionOfApplication(path.c_str());
        // The value that asks for a reading also marks one that gave nothing.
        if (e.version == kReadFromFile) {
            e.reason = Reason::kNoVersion;
            return e;
        }
    }

    const std::unique_ptr<char, FreeDeleter> name(ExeNameOfApplication(path.c_str()));
    if (!name) {
        e.reason = Reason::kNoName;
        return e;
    }
    e.name = name.get();

    e.list = ListPathOfLibrary(library);
    if (!e.list) {
        e.reason = Reason::kNoList;
        e.list_problem = "the library's own path gives no place for a list";
        return e;
    }
    std::FILE *opened = nullptr;
    const errno_t failure = tavix::OpenListFile(e.list->c_str(), &opened);
    if (failure != 0) {
        e.reason = Reason::kNoList;
        e.list_problem = std::strerror(failure != 0 ? failure : errno);
        return e;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(opened);

    // Put under an owner right after the search, before the result is looked at, so that every
    // return below frees an entry that was handed out.
    BlacklistEntry *found = nullptr;
    size_t line_number = 0;
    const tavix::SearchResult result =
        tavix::SearchList(file.get(), tavix::ReadListFile, "ExeName", name.get(), &found, tavix::kMaxLineLength, &line_number);
    const std::unique_ptr<BlacklistEntry, EntryDeleter> entry(found);
    if (result == tavix::SearchResult::kFailed) {
        // The library takes a list that it cannot read to the end as no list.
        e.reason = Reason::kNoList;
        // The stream's error flag has to be asked while the file is still open; it tells a read
        // error from the other failures.
        e.list_problem = std::ferror(file.get()) ? "it cannot be read whole: a read error"
                                                 : "it cannot be read whole: a line of 2 GiB or more, or no memory";
        return e;
    }
    if (result == tavix::SearchResult::kNotFound) {
        e.reason = Reason::kNotListed;
        return e;
    }

    e.line_number = line_number;
    e.line_text = LineText(*entry);
    // A null result means that the line sets no such bound, and that side is then not compared.
    const char *lowest = BlacklistEntry_ValueForKey(entry.get(), "MinVersion");
    const char *highest = BlacklistEntry_ValueForKey(entry.get(), "MaxVersion");
    if (lowest != nullptr) e.lowest = lowest;
    if (highest != nullptr) e.highest = highest;
    // The decision's order: "MaxVersion" is looked at only when "MinVersion"
    // has not excluded the version.
    if (lowest != nullptr && tavix::CompareVersionToText(e.version, lowest) < 0) {
        e.compatible = false;
        e.reason = Reason::kBelowMin;
    } else if (highest != nullptr && tavix::CompareVersionToText(e.version, highest) > 0) {
        e.compatible = false;
        e.reason = Reason::kAboveMax;
    } else {
        // Both bounds belong to the range: a version equal to either compares as 0, which is
        // neither below nor above.
        e.reason = lowest == nullptr && highest == nullptr ? Reason::kNoBounds : Reason::kInsideRange;
    }
    return e;
}

}  // namespace tavixlist

