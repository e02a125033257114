// One reading of a short number as the version it probably meant, for the
// bounds that lint warns about and for version arguments alike, held at its
// threshold of three decimal digits.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "linting/list_lint.h"
#include "list_model/list_model.h"
#include "versions/meant_version.h"
#include "versions/version_format.h"

namespace tavixlist {
namespace {

constexpr uint64_t Major(uint64_t major) { return major << 48; }

TEST(MeantMajorVersion, ReadsOneToThreeDecimalDigitsAsTheMajorVersion) {
    const std::pair<std::string_view, std::optional<uint64_t>> kCases[] = {
        {"0", Major(0)},      {"2", Major(2)},        {"10", Major(10)},      {"010", Major(10)},
        {"999", Major(999)},  {"1000", std::nullopt}, {"0010", std::nullopt}, {"", std::nullopt},
        {"1a", std::nullopt}, {"a", std::nullopt},    {" 1", std::nullopt},   {"1.", std::nullopt},
    };
    for (const auto &[digits, meant] : kCases) EXPECT_EQ(MeantMajorVersion(digits), meant) << digits;
}

// A bare number on the command line is refused; its hint shows the dotted
// version it probably meant only where lint would call that meant too.
TEST(MeantMajorVersion, HintsAVersionArgumentUpToTheThreshold) {
    const std::pair<std::string_view, std::string_view> kCases[] = {
        {"10", "(A.B.C.D, such as 10.0.0.0)"},
        {"999", "(A.B.C.D, such as 999.0.0.0)"},
        {"1000", "(A.B.C.D)"},
        {"1a", "(A.B.C.D)"},
    };
    for (const auto &[text, hint] : kCases) {
        const Expected<uint64_t> version = ParseVersionArgument(text);
        EXPECT_FALSE(version.has_value()) << text;
        const std::string error = version ? std::string() : version.failure().message;
        EXPECT_NE(error.find(hint), std::string::npos) << text << ": " << error;
    }
}

std::string BoundDigitsMessage(std::string_view line) {
    const tavixlist::Expected<ListModel> list = BuildListModel(std::string(line));
    EXPECT_TRUE(list) << list.failure().message;
    if (!list) return {};
    for (const Finding &finding : LintModel(*list).findings) {
        if (finding.rule == Rule::kBoundDigits) return finding.message;
    }
    return {};
}

TEST(MeantMajorVersion, TellsLintWhatAShortBoundMeant) {
    const std::pair<std::string_view, std::string_view> kCases[] = {
        {"ExeName;A.exe;MinVersion;999", "; 03E7000000000000 (999.0.0.0) was probably meant"},
        // Four digits are a whole packed part, read as hexadecimal.
        {"ExeName;A.exe;MinVersion;1000", "; 1000000000000000 (4096.0.0.0) was probably meant"},
        {"ExeName;A.exe;MaxVersion;0", "; write all 16 digits, 0000000000000000, to say so"},
    };
    for (const auto &[line, meant] : kCases) {
        const std::string message = BoundDigitsMessage(line);
        EXPECT_TRUE(message.ends_with(meant)) << line << ": " << message;
    }
}

}  // namespace
}  // namespace tavixlist
