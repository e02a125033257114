// The model of a large list is read on several threads, stretch by stretch
// of its lines: it must be the very model one thread reads, field by field,
// whatever stands where a stretch is cut (a CR LF, a 0x1A, a NUL byte, a
// duplicate name in another stretch), and a list that fails must fail alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "list_model/list_model.h"
#include "list_model/parallel_work.h"

namespace tavixlist {
namespace {

using namespace std::string_literals;

// Where a view of the model's bytes stands in them: models of the same
// bytes are compared by offsets, not addresses.
std::string Where(const ListModel &model, std::string_view view) {
    if (view.data() == nullptr) return "none";
    return std::to_string(view.data() - model.Raw().data()) + "+" + std::to_string(view.size());
}

// Everything a model gives, written out: two models agree when these agree.
std::string Described(const Expected<ListModel> &built) {
    if (!built) return "failed: " + built.failure().message;
    const ListModel &model = *built;
    std::string out = "end " + std::to_string(model.contents_end) + " mark " + std::to_string(model.ended_at_mark) +
                      " " + std::to_string(model.mark_line) + " ends " + std::string(model.LineEnd()) + "\n";
    for (const ListLine &line : model.lines) {
        out += "line " + std::to_string(line.number) + " " + std::to_string(line.begin) + "-" +
               std::to_string(line.end) + " text " + std::to_string(line.text_size) + " feed " +
               std::to_string(line.has_line_end) + " nul " + std::to_string(line.cut_by_nul) + " entry " +
               std::to_string(line.is_entry) + " name " + std::to_string(line.name) + "\n";
    }
    for (const ListName &name : model.names) {
        out += "name " + Where(model, name.name()) + " min " + Where(model, name.lowest_text()) + " max " +
               Where(model, name.highest_text()) + " line " + std::to_string(name.line) + " shadows";
        for (const uint32_t shadowed : model.Shadowed(name)) out += " " + std::to_string(shadowed);
        const ListName *found = model.Find(name.name());
        out += found == nullptr ? " not found" : " found " + std::to_string(found - model.names.data());
        out += "\n";
    }
    for (const UnreadLine &line : model.unread) {
        out += "unread " + std::to_string(line.number) + " " + std::to_string(line.begin) + "-" +
               std::to_string(line.end) + "\n";
    }
    return out;
}

// What Find gives for `name` in the model: the place of the name found.
std::string Found(const Expected<ListModel> &built, const std::string &name) {
    if (!built) return "failed";
    const ListName *found = built->Find(name);
    return found == nullptr ? "none" : std::to_string(found - built->names.data());
}

// A list of `lines` lines of every kind the reading tells apart, from `seed`.
std::string GeneratedList(unsigned seed, size_t lines) {
    std::mt19937 random(seed);
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const std::vector<std::string> names = {"a.exe", "A.EXE", "b.exe", "Tool.exe", "tool.exe", "c", ""};
    const std::vector<std::string> ends = {"\r\n", "\n", "\r\n", "\n", "\r", "\r\r\n"};
    std::string list = pick(8) == 0 ? "\xEF\xBB\xBF" : "";
    for (size_t i = 0; i < lines; ++i) {
        std::string line;
        switch (pick(9)) {
            case 0: line = ""; break;
            case 1: line = "# a remark"; break;
            case 2: line = "ExeName;" + names[pick(names.size())] + ";MinVersion;1.2"; break;
            case 3: line = "MaxVersion;9;ExeName;" + names[pick(names.size())] + ";ExeName;other"; break;
            case 4: line = "exename;" + names[pick(names.size())]; break;
            case 5: line = "ExeName;" + names[pick(names.size())] + "\0;MinVersion;2"s; break;
            case 6: line = "ExeName;odd;count;"; break;
            case 7: line = "ExeName;n" + std::to_string(pick(40)) + ";MaxVersion;" + std::to_string(pick(99)); break;
            default: line = "Key;" + std::string(pick(30), 'x') + ";ExeName;n" + std::to_string(pick(40)); break;
        }
        if (pick(40) == 0) line.insert(pick(line.size() + 1), "\x1a");
        list += line;
        if (i + 1 < lines || pick(2) == 0) list += ends[pick(ends.size())];
    }
    return list;
}

struct OddList {
    const char *what;
    std::string raw;
};

const OddList kOddLists[] = {
    {"empty", ""},
    {"a line feed alone", "\n"},
    {"a CR LF at each cut", "ExeName;a\r\nExeName;a\r\nExeName;b\r\n"},
    {"a 0x1A first", "\x1a" "ExeName;a\r\n"},
    {"a 0x1A at a stretch's start", "ExeName;a\n\x1a" "ExeName;b\nExeName;a\n"},
    {"a 0x1A after a line end", "ExeName;a\r\n\x1a"},
    {"a CR before a 0x1A", "ExeName;a\r\x1a\n"},
    {"NUL bytes", "ExeName;a\0b\nExeName;a\0\0\n\0\n"s},
    {"no last line end", "ExeName;a\nExeName;b"},
    {"a CR last", "ExeName;a\nExeName;b\r"},
    {"duplicates far apart", "ExeName;x;MinVersion;1\n\n\n\n\n\n\n\nExeName;y\nexename;x\nExeName;X\nExeName;x;MaxVersion;2\n"},
};

// The stretch sizes tried: every cut in a short list, and a few at random.
const size_t kStretches[] = {1, 2, 3, 5, 8, 13, 64};

TEST(ListModelThreads, SeveralThreadsBuildTheModelOneThreadBuilds) {
    std::vector<OddList> lists(std::begin(kOddLists), std::end(kOddLists));
    for (unsigned seed = 0; seed < 120; ++seed) {
        lists.push_back({"generated", GeneratedList(seed, 1 + seed % 37)});
    }
    for (const OddList &list : lists) {
        SCOPED_TRACE(std::string(list.what) + ": " + testing::PrintToString(list.raw));
        const Expected<ListModel> one = BuildListModel(list.raw, {.threads = 1});
        const std::string expected = Described(one);
        for (const size_t stretch : kStretches) {
            SCOPED_TRACE("stretches of " + std::to_string(stretch));
            const Expected<ListModel> several = BuildListModel(list.raw, {.threads = 4, .stretch_bytes = stretch});
            EXPECT_EQ(Described(several), expected);
            for (const char *name : {"a.exe", "A.exe", "tool.exe", "n7", "x", "X", "absent", ""}) {
                EXPECT_EQ(Found(several, name), Found(one, name)) << name;
            }
        }
    }
}

TEST(ListModelThreads, ALineTooLongFailsAlikeInEveryStretch) {
    const std::string longer(40, 'x');
    const struct {
        const char *what;
        std::string raw;
    } cases[] = {
        {"in the first line", longer + "\nExeName;a\n"},
        {"far down", "ExeName;a\n\n\nExeName;b\r\n" + longer + "\r\nExeName;c\n"},
        {"the last, without a line end", "a\nb\nc\n" + longer},
        {"after a 0x1A: never read", "ExeName;a\n\x1a\n" + longer + "\n"},
        {"after a 0x1A in a later stretch", "ExeName;a\nb\x1a" + longer + "\n" + longer + "\n"},
        {"a CR LF past the limit", std::string(30, 'y') + "\r\n" + std::string(31, 'z') + "\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Expected<ListModel> one = BuildListModel(c.raw, {.threads = 1, .max_line = 30});
        for (const size_t stretch : kStretches) {
            SCOPED_TRACE("stretches of " + std::to_string(stretch));
            EXPECT_EQ(Described(BuildListModel(c.raw, {.threads = 3, .stretch_bytes = stretch, .max_line = 30})),
                      Described(one));
        }
    }
    const Expected<ListModel> far = BuildListModel(cases[1].raw, {.threads = 3, .stretch_bytes = 2, .max_line = 30});
    ASSERT_FALSE(far);
    EXPECT_EQ(far.failure().message, "line 5 is too long for the library, which then reads no list");
}

TEST(ListModelThreads, AFailureInATaskReachesTheCaller) {
    std::vector<int> done(64, 0);
    EXPECT_THROW(RunTasks(4, done.size(),
                          [&](size_t k) {
                              if (k == 5) throw std::bad_alloc();
                              done[k] = 1;
                          }),
                 std::bad_alloc);
    EXPECT_EQ(done[5], 0);
    RunTasks(4, done.size(), [&](size_t k) { done[k] = 2; });
    EXPECT_EQ(std::count(done.begin(), done.end(), 2), 64) << "every task runs once";
}

}  // namespace
}  // namespace tavixlist
