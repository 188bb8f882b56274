#include "foundation/read_gate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/temp_folder.h"

namespace galvora {
namespace {

namespace fs = std::filesystem;

// A path through ".." names what its text names, before anything is looked
// up: the answer for it never depends on whether a folder on its way is
// there. A path without ".." stays as it was given.
TEST(LesetorPfad, DotDotTakesAwayTheNameBeforeIt) {
    struct Case {
        const char* given;
        std::string named;
    };
    const std::string here = fs::current_path().string();
    const std::string above = fs::current_path().parent_path().string();
    const std::vector<Case> cases = {
        {"/etc/nosuchdir/../../home/me/a.jpg", "/home/me/a.jpg"},
        {"/out/private/..", "/out"},
        {"/out/private/../", "/out"},
        {"/out/./private/../html/./a.html", "/out/html/a.html"},
        {"/..", "/"},
        {"/../../x", "/x"},
        {"sub/../a.txt", here + "/a.txt"},
        {"../a.txt", above + "/a.txt"},
        {"/base/./a.jpg", "/base/./a.jpg"},
        {"/base/a..b/c..", "/base/a..b/c.."},
        {"relative/a.jpg", "relative/a.jpg"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(lesetor_pfad(c.given), c.named) << c.given;
}

// The gate opens what the text names: a file read through a folder that is
// not there and ".." is the file the text names.
TEST(LesetorPfad, TheGateReadsWhatTheTextNames) {
    galvora::testing::TempFolder folder;
    galvora::testing::write_file(folder / "a.txt", "words");
    std::error_code ec;
    const auto through_nothing =
        lesetor_lesen(folder / "nosuchdir" / ".." / "a.txt", Lesezweck::skript, 1024, ec);
    ASSERT_TRUE(through_nothing.has_value()) << ec.message();
    EXPECT_EQ(*through_nothing, "words");
    EXPECT_TRUE(lesetor_ort_erlaubt((folder / "nosuchdir" / ".." / "a.txt").string(), Lesezweck::skript));
}

}  // namespace
}  // namespace galvora
