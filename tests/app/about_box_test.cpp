// The about box's texts: version line, the system row, one row per library
// with the version it reports, and the two links.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/about_box.h"
#include "foundation/program_info.h"
#include "platform/launcher.h"
#include "platform/os_info.h"

namespace galvora {
namespace {

// Tests the about box's texts: the version line built from the program's three version numbers,
// the system row made from fixed Linux facts, the ordered list of component rows with their
// run-time versions, and the two links, which are handed to whatever opener set_launcher
// installed. debian_facts gives every system test the same kernel release and os-release text, so
// the rows do not depend on the machine running the tests.
OsFacts debian_facts() {
    OsFacts facts;
    facts.sysname = "Linux";
    facts.release = "6.1.0-13-amd64";
    facts.os_release = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n";
    return facts;
}

TEST(AboutBox, VersionLine) {
    EXPECT_EQ(versionszeile(), "Version " + std::to_string(program_major()) + "." + std::to_string(program_minor()) +
                                   "." + std::to_string(program_revision()));
}

TEST(AboutBox, SystemRowFromTheLinuxFacts) {
    const Komponentenzeile row = systemzeile(OperatingSystem(debian_facts()));
    EXPECT_EQ(row.komponente, "Linux");
    // The pretty name from os-release comes first, and the kernel release follows in brackets, cut
    // from 6.1.0-13-amd64 to 6.1.0.
    EXPECT_EQ(row.version, "Debian GNU/Linux 12 (bookworm) (6.1.0)");
}

TEST(AboutBox, OneRowPerComponentWithItsRunTimeVersion) {
    const std::vector<Komponentenzeile> rows = komponentenzeilen(OperatingSystem(debian_facts()), {"Qt", "6.4.2"});
    std::vector<std::string> names;
    for (const auto& row : rows) names.push_back(row.komponente);
    // The empty name marks the separator row between the libraries before and after it.
    const std::vector<std::string> expected = {"Linux",   "GNU C Library", "Qt",      "FreeType", "fontconfig",
                                               "PCRE2",   "unixODBC",      "libcurl", "",         "libjpeg-turbo",
                                               "libpng",  "libtiff",       "giflib",  "LibRaw",   "libwmf",
                                               "Little CMS"};
    EXPECT_EQ(names, expected);
    const std::regex version(R"(^\d+\.\d+(\.\d+)?.*)");
    for (const auto& row : rows) {
        if (row.komponente.empty()) {
            EXPECT_EQ(row.version, "") << "the separator row";
            continue;
        }
        // The Linux row is skipped because its version begins with the distribution's name, not
        // with digits.
        if (row.komponente == "Linux") continue;
        EXPECT_TRUE(std::regex_match(row.version, version)) << row.komponente << ": " << row.version;
    }
    // Libraries without a version call name the file that is really loaded.
    for (const auto& row : rows) {
        if (row.komponente == "giflib") {
            EXPECT_NE(row.version.find("(libgif.so."), std::string::npos) << row.version;
        }
        if (row.komponente == "libwmf") {
            EXPECT_NE(row.version.find("(libwmf"), std::string::npos) << row.version;
        }
    }
    // Without a window toolkit there is no toolkit row.
    const auto headless = komponentenzeilen(OperatingSystem(debian_facts()), {"", ""});
    // An empty toolkit name and version drop exactly one row, the Qt row.
    EXPECT_EQ(headless.size(), rows.size() - 1);
}

TEST(AboutBox, LinksGoThroughTheDesktopOpener) {
    std::vector<std::string> opened;
    set_launcher([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    EXPECT_TRUE(homepage_oeffnen());
    EXPECT_TRUE(mail_oeffnen());
    // The fake opener is removed before the ASSERT so that a failed size check cannot leave it
    // installed for later tests.
    set_launcher(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], homepage_adresse());
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
    EXPECT_EQ(opened[1], "mailto:" + mail_adresse());
}

}  // namespace
}  // namespace galvora
