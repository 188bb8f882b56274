#include "generation/output_record.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/file_helpers.h"
#include "foundation/language.h"
#include "foundation/temp_folder.h"
#include "generation/run_port.h"
#include "generation/run_state.h"

namespace galvora {
namespace {

namespace fs = std::filesystem;

// The run sets a picture folder up before it makes it: a picture processed
// ahead on a worker writes into the folder as soon as it sees it, which may
// be before the run's thread has come back from making it. A folder nobody
// set up still takes no new file.
TEST(OutputRecord, AFolderSetUpBeforeItIsMadeTakesNewFilesAsSoonAsItExists) {
    galvora::testing::TempFolder scratch;
    const std::string root = (scratch.path() / "out").string();
    fs::create_directories(root + "/thumbs");
    const LaufAuftrag job;
    RunPort port;
    Ausgabeaufzeichnung record(job, port);
    record.beginnen(root, {root + "/thumbs"}, {}, false, false);

    const std::string picture_folder = root + "/thumbs/beta";
    record.ordner_einrichten(picture_folder);
    fs::create_directory(picture_folder);
    EXPECT_EQ(record.zulassen(picture_folder + "/three.jpg", "", GuardStep::open), 0);

    const std::string foreign = root + "/thumbs/made-by-someone-else";
    fs::create_directory(foreign);
    EXPECT_EQ(record.zulassen(foreign + "/three.jpg", "", GuardStep::open), EPERM);
    record.beenden();
}

// A kind of file the record of an earlier run says nothing of is taken as
// made with the settings asked for, unless the asker says that such a
// record's files were made otherwise: then they are made anew until a run
// confirms, and the record says so from then on. A folder whose record this
// run begins holds nothing made otherwise.
TEST(OutputRecord, AKindAnEarlierRecordDoesNotNameCountsAsMadeOtherwiseWhereAsked) {
    galvora::testing::TempFolder scratch;
    const std::string root = (scratch.path() / "out").string();
    fs::create_directories(root);
    galvora::testing::write_file(root + "/" + kOutputRecordName,
                        "# Galvora: the files this program wrote into this folder\n# clones made with 1234\na.jpg\n");
    const LaufAuftrag job;
    RunPort port;
    const auto run = [&](auto&& body, bool confirm) {
        Ausgabeaufzeichnung record(job, port);
        record.beginnen(root, {root}, {root}, true, false);
        body(record);
        if (confirm) record.herstellung_bestaetigen();
        record.beenden();
    };
    // Asked, and stopped before the run confirms: made otherwise still.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "stopped");
        run(
            [&](Ausgabeaufzeichnung& record) {
                EXPECT_FALSE(record.anders_hergestellt(root, "clones", "1234", true));
                EXPECT_TRUE(record.anders_hergestellt(root, "clone looks", "abcd", true));
                EXPECT_FALSE(record.anders_hergestellt(root, "thumbnails", "5678"));
            },
            confirm);
    }
    const std::string text = galvora::testing::read_file(root + "/" + kOutputRecordName);
    EXPECT_NE(text.find("\n# clone looks made with abcd\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n# thumbnails made with 5678\n"), std::string::npos) << text;
    run([&](Ausgabeaufzeichnung& record) { EXPECT_FALSE(record.anders_hergestellt(root, "clone looks", "abcd", true)); },
        true);

    const std::string made = root + "/made";
    run(
        [&](Ausgabeaufzeichnung& record) {
            record.ordner_einrichten(made);
            fs::create_directory(made);
            record.ordner_einrichten(made);
            EXPECT_FALSE(record.anders_hergestellt(made, "clone looks", "abcd", true));
        },
        true);
}

}  // namespace
}  // namespace galvora

namespace galvora {
namespace {

void write_text(const fs::path& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

constexpr char kHead[] = "# Galvora: the files this program wrote into this folder\n";

// A folder "out" in the scratch folder with the files a.jpg and b.jpg.
fs::path folder_with_two_files(const galvora::testing::TempFolder& scratch) {
    const fs::path folder = scratch.path() / "out";
    fs::create_directories(folder);
    write_text(folder / "a.jpg", "pixels");
    write_text(folder / "b.jpg", "other pixels");
    return folder;
}

std::string proof_line(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::lstat(file.c_str(), &st), 0);
    return "#= " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " +
           std::to_string(static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) + " " +
           file.filename().string() + "\n";
}

// What the record of `folder` on disk tells: the names it lists, and whether
// it proves a.jpg and with it the folder as the program's.
void expect_record_tells(const fs::path& folder, const std::set<std::string>& names, bool a_proven) {
    EXPECT_EQ(Ausgabeaufzeichnung::auf_platte_namen(folder.string()), names);
    EXPECT_EQ(Ausgabeaufzeichnung::auf_platte_verzeichnet(folder.string(), "a.jpg"), a_proven);
    EXPECT_EQ(Ausgabeaufzeichnung::auf_platte_aufgezeichnet(folder.string()), a_proven);
}

// A name is the program's while its file is the one its record identifies:
// the same name over a file that changed since, or with the identity of
// another file, is none, and so is one whose identity the last two of its
// name do not give; a line of identities that is none the program writes
// makes the record foreign. Identities of any size read back (an
// inode of twenty digits, a time before 1970).
TEST(OutputRecord, ANameIsTheProgramsWhileItsFileIsTheOneItsRecordIdentifies) {
    galvora::testing::TempFolder scratch;
    const fs::path folder = folder_with_two_files(scratch);
    const std::string head = kHead;
    struct Case {
        const char* label;
        std::string record;
        bool a_proven;
        std::set<std::string> names;
    };
    const std::string proof_of_a = proof_line(folder / "a.jpg");
    std::string proof_of_b_for_a = proof_line(folder / "b.jpg");
    proof_of_b_for_a.replace(proof_of_b_for_a.rfind("b.jpg"), 5, "a.jpg");
    // Another file's inode with a.jpg's own size and time to the nanosecond:
    // a file put in a clone's place with the clone's size and time is
    // another file all the same.
    struct stat b_st {};
    ASSERT_EQ(::lstat((folder / "b.jpg").c_str(), &b_st), 0);
    std::string same_size_and_time_of_b = proof_of_a;
    same_size_and_time_of_b.replace(3, same_size_and_time_of_b.find(' ', 3) - 3, std::to_string(b_st.st_ino));
    const std::vector<Case> cases = {
        {"proven", head + "a.jpg\n" + proof_of_a, true, {"a.jpg"}},
        {"named alone", head + "a.jpg\n", false, {"a.jpg"}},
        {"another file's identity", head + "a.jpg\n" + proof_of_b_for_a, false, {"a.jpg"}},
        {"another file's inode with the size and time of a.jpg", head + "a.jpg\n" + same_size_and_time_of_b, false,
         {"a.jpg"}},
        {"an old identity before the right one", head + "a.jpg\n#= 1 6 0 a.jpg\n" + proof_of_a, true, {"a.jpg"}},
        // Only the last two count: a record cannot try one identity after another.
        {"the right identity before two others", head + "a.jpg\n" + proof_of_a + "#= 1 6 0 a.jpg\n#= 2 6 0 a.jpg\n",
         false, {"a.jpg"}},
        {"identities of any size", head + "a.jpg\n#= 18446744073709551615 6 -86400000000000 a.jpg\n", false,
         {"a.jpg"}},
        {"a line of identities the program never writes", head + "a.jpg\n#= x 6 0 a.jpg\n", false, {}},
        {"a line of identities naming a path", head + "#= 1 6 0 ../a.jpg\n", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_text(folder / ".galvora-record", c.record);
        expect_record_tells(folder, c.names, c.a_proven);
    }
    // The file changes (the user edits it): its name proves nothing more.
    write_text(folder / ".galvora-record", head + "a.jpg\n" + proof_of_a);
    write_text(folder / "a.jpg", "pixels, retouched");
    EXPECT_FALSE(Ausgabeaufzeichnung::auf_platte_verzeichnet(folder.string(), "a.jpg"));
}

// What a record costs is what its folder holds: a name of nothing there is
// passed over as it is read, however many such lines come before and after
// the names of files that are there (a record that came with a merged
// download, far larger than the pieces it is read in), and the lines of one
// name are read alike wherever a piece ends. A line longer than any the
// program writes makes the record foreign; a last line without its end is a
// write cut short, passed over.
TEST(OutputRecord, ARecordKeepsTheNamesOfWhatItsFolderHolds) {
    galvora::testing::TempFolder scratch;
    const fs::path folder = scratch.path() / "out";
    fs::create_directories(folder / "made");
    write_text(folder / "a.jpg", "pixels");
    write_text(folder / "b.jpg", "other pixels");
    struct stat made {};
    ASSERT_EQ(::lstat((folder / "made").c_str(), &made), 0);
    const std::string head = "# Galvora: the files this program wrote into this folder\n";
    std::string absent;
    for (int i = 0; i < 5000; ++i) absent += "gone-" + std::to_string(i) + ".jpg\n#= 1 6 0 gone-" + std::to_string(i) + ".jpg\n";
    const std::string folders = "#/ " + std::to_string(made.st_ino) + " made\n#/ 7 gone\n";
    struct Case {
        const char* label;
        std::string record;
        std::set<std::string> names;
        bool a_proven;
    };
    const std::vector<Case> cases = {
        {"names of nothing around those of files there",
         head + absent + "a.jpg\n" + proof_line(folder / "a.jpg") + absent + "b.jpg\n" + folders + absent,
         {"a.jpg", "b.jpg"}, true},
        {"a name of nothing there only", head + "gone.jpg\n#= 1 6 0 gone.jpg\n", {}, false},
        {"a line longer than the program writes", head + "a.jpg\n" + proof_line(folder / "a.jpg") + std::string(5000, 'x') + "\n",
         {}, false},
        {"a last line cut short", head + "a.jpg\n" + proof_line(folder / "a.jpg") + "b.jp", {"a.jpg"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_text(folder / ".galvora-record", c.record);
        expect_record_tells(folder, c.names, c.a_proven);
    }
    // Every line of a record is judged, also among the names of nothing: a
    // path in the middle makes the whole record foreign.
    write_text(folder / ".galvora-record", head + "a.jpg\n" + proof_line(folder / "a.jpg") + absent + "../x\n" + absent);
    EXPECT_EQ(Ausgabeaufzeichnung::auf_platte_namen(folder.string()), std::set<std::string>{});
    // The folder the record names as made by the program is known by it.
    write_text(folder / "made" / ".galvora-record", head);
    write_text(folder / ".galvora-record", head + absent + folders);
    EXPECT_TRUE(Ausgabeaufzeichnung::auf_platte_aufgezeichnet((folder / "made").string()));
}

// A folder the program made is known by its inode and the moment it was made
// (a line of its own after the one naming it by its inode): a folder made
// anew in its place may get the same inode, never the same moment. A record
// that names it by its inode alone (an older Galvora's, or one written on a
// file system that does not tell the moment) takes it while it holds a
// record of its own, as every folder the program makes does from its first
// moment; a folder made anew holds none.
TEST(OutputRecord, AFolderTheProgramMadeIsKnownByItsInodeAndTheMomentItWasMade) {
    galvora::testing::TempFolder scratch;
    const fs::path folder = scratch.path() / "out";
    const fs::path made = folder / "made";
    fs::create_directories(made);
    struct statx stx {};
    ASSERT_EQ(::statx(AT_FDCWD, made.c_str(), 0, STATX_INO | STATX_BTIME, &stx), 0);
    if ((stx.stx_mask & STATX_BTIME) == 0) GTEST_SKIP() << "the file system does not tell when a folder was made";
    const int64_t birth = static_cast<int64_t>(stx.stx_btime.tv_sec) * 1000000000 + stx.stx_btime.tv_nsec;
    const std::string inode = std::to_string(stx.stx_ino);
    const std::string head = "# Galvora: the files this program wrote into this folder\n";
    const std::string by_inode = "#/ " + inode + " made\n";
    auto born = [&](int64_t ns, const std::string& of) { return "#* " + of + " " + std::to_string(ns) + " made\n"; };
    struct Case {
        const char* label;
        std::string record;
        bool own_record;
        bool known;
    };
    const std::vector<Case> cases = {
        {"its inode and moment", by_inode + born(birth, inode), false, true},
        {"its inode and another moment: a folder made anew", by_inode + born(birth + 1, inode), true, false},
        {"its inode alone, the folder holding its record", by_inode, true, true},
        {"its inode alone, the folder holding none", by_inode, false, false},
        {"a moment noted for another inode, the folder holding its record", by_inode + born(birth, "7") + by_inode,
         true, true},
        {"a moment noted for another inode, the folder holding none", by_inode + born(birth, "7") + by_inode, false,
         false},
        {"another inode", "#/ 7 made\n" + born(birth, "7"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.own_record) {
            write_text(made / ".galvora-record", head);
        } else {
            fs::remove(made / ".galvora-record");
        }
        write_text(folder / ".galvora-record", head + c.record);
        EXPECT_EQ(Ausgabeaufzeichnung::auf_platte_aufgezeichnet(made.string()), c.known);
    }
}

}  // namespace
}  // namespace galvora

namespace galvora {
namespace {

std::string identity_line(const char* prefix, const fs::path& file, const std::string& name) {
    std::string line = proof_line(file);
    line.replace(0, 3, prefix);
    line.replace(line.rfind(file.filename().string()), file.filename().string().size(), name);
    return line;
}

// A name's standing is read from its record and the file at its place: the
// program's own while a proof identifies the file. A line an earlier version
// wrote of the copy an append put in a name's place is no proof, nor more: the
// name is one without proof, so what takes its place sends it whole to the
// trash first.
TEST(OutputRecord, ANamesStandingIsReadFromItsRecordAndTheFileAtItsPlace) {
    galvora::testing::TempFolder scratch;
    const fs::path folder = folder_with_two_files(scratch);
    const std::string head = kHead;
    const std::string proof = proof_line(folder / "a.jpg");
    const std::string foreign_bytes = identity_line("#! ", folder / "a.jpg", "a.jpg");
    using Stand = Ausgabeaufzeichnung::Stand;
    struct Case {
        const char* label;
        std::string record;
        Stand stand;
    };
    const std::vector<Case> cases = {
        {"proven", head + "a.jpg\n" + proof, Stand::eigen},
        {"an earlier run's copy", head + "a.jpg\n" + foreign_bytes, Stand::unbelegt},
        {"a proof beside such a line", head + "a.jpg\n" + foreign_bytes + proof, Stand::eigen},
        {"such a line for another file", head + "a.jpg\n" + identity_line("#! ", folder / "b.jpg", "a.jpg"),
         Stand::unbelegt},
        {"such a line without the name", head + foreign_bytes, Stand::ungenannt},
        {"named alone", head + "a.jpg\n", Stand::unbelegt},
        {"not named", head + "b.jpg\n", Stand::ungenannt},
    };
    const LaufAuftrag job;
    RunPort port;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_text(folder / ".galvora-record", c.record);
        Ausgabeaufzeichnung record(job, port);
        EXPECT_EQ(record.stand((folder / "a.jpg").string()), c.stand);
        EXPECT_EQ(Ausgabeaufzeichnung::auf_platte_verzeichnet(folder.string(), "a.jpg"), c.stand == Stand::eigen);
        EXPECT_EQ(Ausgabeaufzeichnung::auf_platte_namen(folder.string()).count("a.jpg"),
                  c.stand == Stand::ungenannt ? 0u : 1u);
    }
}

// In a run, a name without proof in a folder the run sets up gets its
// standing at one point only: a script's write of the very bytes the file
// holds proves nothing and is not kept (its file takes the place as one of
// any other bytes would, so the script learns nothing of the file), an
// append asks for a copy first, a trash
// that refuses the file leaves it as it was and without proof, and a file the
// program made with the very bytes there leaves that file in place (its inode
// and time) and proves it; the record the run's end writes says so.
TEST(OutputRecord, ANameWithoutProofIsProvenOnlyByTheProgramsOwnBytesAtItsPlace) {
    galvora::testing::TempFolder scratch;
    const galvora::testing::ScopedUserFolders user(scratch.path());
    const fs::path folder = scratch.path() / "out";
    fs::create_directories(folder);
    const fs::path notes = folder / "notes.txt";
    write_text(notes, "Meine Notizen");
    write_text(folder / "list.txt", "old");
    write_text(folder / ".galvora-record",
               "# Galvora: the files this program wrote into this folder\nlist.txt\nnotes.txt\n");
    struct stat before {};
    ASSERT_EQ(::lstat(notes.c_str(), &before), 0);
    const fs::path same = folder / "same.tmp";
    write_text(same, "Meine Notizen");
    const fs::path other = folder / "other.tmp";
    write_text(other, "anderes");
    const LaufAuftrag job;
    RunPort port;
    Ausgabeaufzeichnung record(job, port);
    record.beginnen(folder.string(), {folder.string()}, {folder.string()}, true, false);
    using Stand = Ausgabeaufzeichnung::Stand;
    const std::string target = notes.string();

    EXPECT_EQ(record.zulassen(target, "", GuardStep::open), 0);
    EXPECT_EQ(record.skript_zulassen(target), 0);
    EXPECT_EQ(record.zulassen(target, same.string(), GuardStep::keep), kReplaceTarget)
        << "a script's write of the very bytes";
    EXPECT_EQ(record.stand(target), Stand::unbelegt);
    EXPECT_FALSE(record.verzeichnet(folder.string(), "notes.txt"));

    const std::string list = (folder / "list.txt").string();
    EXPECT_EQ(record.zulassen(list, list, GuardStep::append), EAGAIN) << "an append asks for a copy";

    const fs::path trash = scratch.path() / "data" / "Trash";
    fs::create_directories(trash.parent_path());
    write_text(trash, "no trash");
    EXPECT_EQ(record.zulassen(target, other.string(), GuardStep::replace), EIO) << "the trash refuses";
    EXPECT_EQ(record.stand(target), Stand::unbelegt);
    EXPECT_EQ(galvora::testing::read_file(target), "Meine Notizen");
    fs::remove(trash);

    EXPECT_EQ(record.zulassen(target, same.string(), GuardStep::replace), kKeepTarget) << "the program's very bytes";
    EXPECT_EQ(record.stand(target), Stand::eigen);
    EXPECT_TRUE(record.verzeichnet(folder.string(), "notes.txt"));
    record.beenden();
    struct stat after {};
    ASSERT_EQ(::lstat(notes.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_TRUE(Ausgabeaufzeichnung::auf_platte_verzeichnet(folder.string(), "notes.txt"));
    EXPECT_FALSE(fs::exists(trash / "files" / "notes.txt"));
}

// What an earlier run made that a run no longer makes leaves as a clean-up
// takes a file: a proven one goes (unlinked, or into the trash), one named
// without proof only into the trash and only in a folder the run sets up; a
// file the record does not name, a link in a named file's place and a
// folder stay. The record the run's end writes names a file gone no longer.
TEST(OutputRecord, AFileAnEarlierRunMadeLeavesByTheRecordsRule) {
    struct Case {
        const char* label;
        bool proven;       // the record proves a.jpg, else names it alone
        bool set_up;       // the run sets the folder up
        int flags;         // kDeleteToTrash or 0
        const char* at_a;  // "file", "link" or "folder" at the place of a.jpg
        const char* name;  // the file taken away
        bool gone;
        bool in_trash;
    };
    const std::vector<Case> cases = {
        {"proven, deleted", true, true, 0, "file", "a.jpg", true, false},
        {"proven, to the trash", true, true, kDeleteToTrash, "file", "a.jpg", true, true},
        {"proven, in a folder the run does not set up", true, false, 0, "file", "a.jpg", true, false},
        {"without proof, into the trash", false, true, 0, "file", "a.jpg", true, true},
        {"without proof, not in a folder the run sets up", false, false, 0, "file", "a.jpg", false, false},
        {"not named", true, true, 0, "file", "b.jpg", false, false},
        {"a link in its place", true, true, 0, "link", "a.jpg", false, false},
        {"a folder in its place", true, true, 0, "folder", "a.jpg", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        galvora::testing::TempFolder scratch;
        const galvora::testing::ScopedUserFolders user(scratch.path());
        const fs::path folder = folder_with_two_files(scratch);
        write_text(folder / ".galvora-record",
                   std::string(kHead) + "a.jpg\n" + (c.proven ? proof_line(folder / "a.jpg") : std::string()));
        const std::string at_a = c.at_a;
        if (at_a != "file") {
            fs::remove(folder / "a.jpg");
            if (at_a == "link") {
                fs::create_symlink(folder / "b.jpg", folder / "a.jpg");
            } else {
                fs::create_directory(folder / "a.jpg");
            }
        }
        const LaufAuftrag job;
        RunPort port;
        Ausgabeaufzeichnung record(job, port);
        record.beginnen(scratch.path().string(),
                        c.set_up ? std::vector<std::string>{folder.string()} : std::vector<std::string>{}, {}, false,
                        false);
        const std::string file = (folder / c.name).string();
        EXPECT_EQ(record.entfernen(file, c.flags, nullptr), c.gone);
        record.beenden();
        EXPECT_EQ(fs::exists(fs::symlink_status(file)), !c.gone);
        EXPECT_EQ(fs::exists(scratch.path() / "data" / "Trash" / "files" / c.name), c.in_trash);
        EXPECT_TRUE(fs::exists(folder / "b.jpg"));
        if (c.gone) {
            const std::string text = galvora::testing::read_file(folder / ".galvora-record");
            EXPECT_EQ(text.find(std::string(c.name) + "\n"), std::string::npos) << text;
        }
    }
}

// A file of the program's own that the file system does not let go stays,
// and the log names it with why, so that a run ending with status 1 for it
// says what stayed.
TEST(OutputRecord, AFileThatCannotBeRemovedStaysAndIsNamedWithWhy) {
    struct Lines : RunPort {
        std::vector<std::string> lines;
        void log_line(const std::string& text) override { lines.push_back(text); }
    } port;
    static const bool german = [] {
        deutsche_texte_anlegen();
        return sprache_waehlen("de");
    }();
    ASSERT_TRUE(german);
    galvora::testing::TempFolder scratch;
    const std::string folder = scratch.path().string();
    galvora::testing::write_file(folder + "/old.jpg", "the program's clone");
    struct stat st {};
    ASSERT_EQ(::stat((folder + "/old.jpg").c_str(), &st), 0);
    Papierkorbschritte steps(port);
    // A descriptor that is none: the removal fails as the file system's would.
    EXPECT_FALSE(steps.wegnehmen(-1, folder, "old.jpg", true, st, 0, nullptr));
    EXPECT_TRUE(fs::exists(folder + "/old.jpg"));
    ASSERT_EQ(port.lines.size(), 1u);
    EXPECT_EQ(port.lines[0].rfind("Nicht aus der Galerie genommen: " + folder + "/old.jpg (", 0), 0u) << port.lines[0];
}

}  // namespace
}  // namespace galvora
