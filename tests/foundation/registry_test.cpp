/*
 * Tests the settings store: an INI file of named sections holding key=value lines, kept under the
 * user's config folder. Each test except the first creates a TempFolder and a ScopedUserFolders on
 * it before it touches the store. Reads take a default for anything not stored, writes and section
 * deletes return 0 on success, and registry_alle_lesen returns a whole section, or no value at
 * all. A RegistryHold keeps writes in memory until it is written or dropped. A damaged store is
 * never rewritten.
 */
#include "foundation/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

using namespace galvora;
using galvora::testing::read_file;
using galvora::testing::ScopedEnv;
using galvora::testing::ScopedUserFolders;
using galvora::testing::TempFolder;
using galvora::testing::write_file;
namespace fs = std::filesystem;

TEST(Registry, StoreLivesInTheUserConfigFolder) {
    TempFolder temp;
    ScopedEnv env;
    env.set("XDG_CONFIG_HOME", (temp / "cfg").string());
    // With XDG_CONFIG_HOME set, the store is "<value>/galvora/registry.ini". Once it is unset, the
    // path falls back to HOME, as "<HOME>/.config/galvora/registry.ini".
    EXPECT_EQ(registry_datei(), temp / "cfg/galvora/registry.ini");
    env.unset("XDG_CONFIG_HOME");
    env.set("HOME", (temp / "home").string());
    EXPECT_EQ(registry_datei(), temp / "home/.config/galvora/registry.ini");
}

TEST(Registry, ReadsDefaultsUntilWrittenAndCreatesTheStore) {
    TempFolder temp;
    ScopedUserFolders user(temp.path());
    EXPECT_EQ(registry_lesen("LastSession", "startpath", "C:"), "C:");
    EXPECT_EQ(registry_lesen("Syntaxhighlighting", "keyword", "32512"), "32512");
    EXPECT_FALSE(fs::exists(registry_datei()));

    EXPECT_EQ(registry_schreiben("LastSession\\basedirs", "BD0", "/home/me/Bilder 2024"), 0);
    EXPECT_EQ(registry_schreiben("LastSession", "profile", "standard"), 0);
    EXPECT_EQ(registry_schreiben("LastSession\\basedirs", "BD1", "/srv/fotos"), 0);
    EXPECT_EQ(registry_lesen("LastSession\\basedirs", "BD0", ""), "/home/me/Bilder 2024");
    // Section and key names match without regard to case, so "lastsession"/"PROFILE" finds what
    // was stored as "LastSession"/"profile".
    EXPECT_EQ(registry_lesen("lastsession", "PROFILE", ""), "standard");
    // Sections appear in the order of their first write, with a blank line between them. BD1 joins
    // its existing section instead of opening a new one at the end.
    EXPECT_EQ(read_file(registry_datei()),
              "[LastSession\\basedirs]\nBD0=/home/me/Bilder 2024\nBD1=/srv/fotos\n\n[LastSession]\nprofile=standard\n");
    // Every write replaces the file in one step and leaves no temporary files.
    for (const auto& entry : fs::directory_iterator(registry_datei().parent_path())) {
        // Only the store and its ".registry.lock" may stand in the folder, so each write leaves no
        // temporary file behind.
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "registry.ini" || name == ".registry.lock") << name;
    }
}

TEST(Registry, ValuesAreCutAtTheirFirstNul) {
    TempFolder temp;
    ScopedUserFolders user(temp.path());
    // The 11-byte value has its NUL at index 6, so only the 6 bytes "2024|x" are kept, both by a
    // single read and by the section listing.
    ASSERT_EQ(registry_schreiben("ProfilesLastData", "web", std::string("2024|x\0rest", 11)), 0);
    EXPECT_EQ(registry_lesen("ProfilesLastData", "web", "d"), "2024|x");
    const auto all = registry_alle_lesen("ProfilesLastData");
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->at(0).second, "2024|x");
}

TEST(Registry, EnumeratesWholeSectionsWithoutLengthLimits) {
    TempFolder temp;
    ScopedUserFolders user(temp.path());
    // A section that was never written gives no value, not an empty list.
    EXPECT_FALSE(registry_alle_lesen("LastSession\\basedirs").has_value());
    const std::string long_name(300, 'n');
    const std::string long_value(5000, 'v');
    ASSERT_EQ(registry_schreiben("S", "first", "1"), 0);
    ASSERT_EQ(registry_schreiben("S", long_name, long_value), 0);
    ASSERT_EQ(registry_schreiben("S", "last", "3"), 0);
    // The lowercase "s" finds section "S". Entries come back in write order, and the 300-character
    // name and 5000-character value come back whole.
    const auto all = registry_alle_lesen("s");
    ASSERT_TRUE(all.has_value());
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ((*all)[0], (std::pair<std::string, std::string>{"first", "1"}));
    EXPECT_EQ((*all)[1], (std::pair<std::string, std::string>{long_name, long_value}));
    EXPECT_EQ((*all)[2], (std::pair<std::string, std::string>{"last", "3"}));
    // A section without values is no table either.
    write_file(registry_datei(), read_file(registry_datei()) + "\n[Empty]\n");
    // A header with no lines under it also reads as no value.
    EXPECT_FALSE(registry_alle_lesen("Empty").has_value());
}

TEST(Registry, DeletesASection) {
    TempFolder temp;
    ScopedUserFolders user(temp.path());
    EXPECT_EQ(registry_schluessel_loeschen("Administration"), 0);  // nothing stored yet
    registry_schreiben("Administration", "fwidth", "800");
    registry_schreiben("LastSession", "profile", "web");
    EXPECT_EQ(registry_schluessel_loeschen("Administration"), 0);
    EXPECT_EQ(registry_lesen("Administration", "fwidth", "640"), "640");
    EXPECT_EQ(registry_lesen("LastSession", "profile", ""), "web");
    EXPECT_EQ(registry_schluessel_loeschen("Administration"), 0);
}

// A start whose command line may be refused keeps its writes back: its
// reads see them, the file stays byte for byte, and at the end they are
// written in one step or dropped.
TEST(Registry, AHoldKeepsWritesBackUntilWrittenOrDropped) {
    TempFolder temp;
    ScopedUserFolders user(temp.path());
    registry_schreiben("LastSession", "profile", "web");
    registry_schreiben("LastSession\\basedirs", "BD1", "/pics");
    const std::string before = read_file(registry_datei());
    // The drop pass runs first and leaves the file as "before", so the write pass starts from the
    // same stored state.
    for (const bool write : {false, true}) {
        RegistryHold hold;
        EXPECT_TRUE(registry_zurueckgehalten());
        EXPECT_EQ(registry_schreiben("LastSession", "profile", "album"), 0);
        EXPECT_EQ(registry_schreiben("ProfilesLastData", "album", "/x"), 0);
        EXPECT_EQ(registry_schluessel_loeschen("LastSession\\basedirs"), 0);
        EXPECT_EQ(registry_lesen("LastSession", "profile", ""), "album");
        EXPECT_EQ(registry_lesen("ProfilesLastData", "album", ""), "/x");
        EXPECT_FALSE(registry_alle_lesen("LastSession\\basedirs").has_value());
        EXPECT_EQ(read_file(registry_datei()), before);
        if (!write) {
            hold.drop();
            EXPECT_FALSE(registry_zurueckgehalten());
            EXPECT_EQ(registry_lesen("LastSession", "profile", ""), "web");
            EXPECT_EQ(read_file(registry_datei()), before);
            continue;
        }
        // The write stores the held state in one go. The basedirs section is gone, profile is
        // replaced and ProfilesLastData follows as a new section.
        EXPECT_EQ(hold.write(), 0);
        EXPECT_FALSE(registry_zurueckgehalten());
        EXPECT_EQ(read_file(registry_datei()), "[LastSession]\nprofile=album\n\n[ProfilesLastData]\nalbum=/x\n");
    }
    // A hold ended without a word (the start ended early) drops its writes,
    // and on a first start leaves no file and no folder behind.
    fs::remove_all(registry_datei().parent_path());
    {
        RegistryHold hold;
        registry_schreiben("Administration", "language", "de");
        EXPECT_EQ(registry_lesen("Administration", "language", ""), "de");
    }
    // The folder was removed just before. A hold destroyed without write() or drop() discards its
    // writes and creates neither the file nor its folder.
    EXPECT_FALSE(fs::exists(registry_datei().parent_path()));
    EXPECT_EQ(registry_lesen("Administration", "language", "none"), "none");
}

// Deliberately left as it is: written anew from the little that could be
// read, a store with one damaged line would lose every other setting the
// user kept in it (the language, the recent folders, the window sizes).
TEST(Registry, LeavesABrokenStoreAsItIs) {
    TempFolder temp;
    ScopedUserFolders user(temp.path());
    const std::string precious = "[LastSession]\nprofile=web\nthis line was damaged\n";
    write_file(registry_datei(), precious);
    // One line without "=" makes the whole store unreadable. Even the intact key "profile" reads
    // as the default.
    EXPECT_EQ(registry_lesen("LastSession", "profile", "default"), "default");
    EXPECT_EQ(registry_schreiben("LastSession", "profile", "other"), kRegistryCorrupt);
    EXPECT_FALSE(registry_alle_lesen("LastSession").has_value());
    EXPECT_EQ(registry_schluessel_loeschen("LastSession"), kRegistryCorrupt);
    EXPECT_EQ(read_file(registry_datei()), precious);

    // A store that cannot be read at all is left alone too.
    fs::remove(registry_datei());
    // With a folder standing at the store's path, reads give the default and writes and deletes
    // return non-zero. The folder's contents stay untouched.
    fs::create_directory(registry_datei());
    write_file(registry_datei() / "inside", "x");
    EXPECT_EQ(registry_lesen("A", "b", "d"), "d");
    EXPECT_NE(registry_schreiben("A", "b", "c"), 0);
    EXPECT_NE(registry_schluessel_loeschen("A"), 0);
    EXPECT_EQ(read_file(registry_datei() / "inside"), "x");
}

TEST(Registry, ReadsAStoreWrittenInWindows1252) {
    TempFolder temp;
    ScopedUserFolders user(temp.path());
    // The file has CRLF line ends and a single-byte Windows-1252 character. The read returns that
    // character as its two-byte UTF-8 form.
    write_file(registry_datei(), "[LastSession]\r\nstartpath=/home/m\xFC" "ller\r\n");
    EXPECT_EQ(registry_lesen("LastSession", "startpath", ""), "/home/m\xC3\xBCller");
}
