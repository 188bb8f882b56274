#include "foundation/output_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/file_helpers.h"
#include "foundation/temp_folder.h"
#include "foundation/text_codec.h"

namespace galvora {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& p) {
    std::string bytes;
    if (FILE* f = std::fopen(p.c_str(), "rb")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// With and without a sync per file, a committed file replaces the target
// and a discarded one leaves it as it was, with no temporary file behind.
// Written straight into its place, as the design writes, a file whose write
// fails half way (a full disk) would leave a damaged page or picture where
// the good one of the run before was.
TEST(OutputFile, CommitReplacesAndDiscardKeepsWithOrWithoutSync) {
    for (bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "sync each file" : "sync at the end");
        galvora::testing::TempFolder folder;
        const fs::path target = folder.path() / "picture.jpg";
        {
            OutputFile out(target.string(), sync);
            ASSERT_TRUE(out.is_open());
            std::fputs("first", out.file());
            ASSERT_TRUE(out.commit());
        }
        {
            OutputFile out(target.string(), sync);
            ASSERT_TRUE(out.is_open());
            std::fputs("half-written", out.file());
        }  // dropped without commit
        EXPECT_EQ(read_all(target), "first");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 1);
        EXPECT_TRUE(flush_file_system(folder.path().string()));
    }
    EXPECT_FALSE(flush_file_system("/nonexistent-galvora-folder"));
}

// A temporary file as a program killed while writing leaves it: the
// program ends without putting the file in its place or taking it away.
fs::path killed_while_writing(const fs::path& target) {
    const pid_t child = ::fork();
    if (child == 0) {
        auto* out = new OutputFile(target.string(), false);
        std::fputs("half-written", out->file());
        std::fflush(out->file());
        std::FILE* name = std::fopen((target.string() + ".temporary").c_str(), "w");
        std::fputs(out->temp_path().c_str(), name);
        std::fclose(name);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const fs::path temporary = read_all(target.string() + ".temporary");
    fs::remove(target.string() + ".temporary");
    return temporary;
}

// The temporary file has a short name of its own, so a target whose name
// fills the longest file name can still be written; temporaries a killed
// program left are found by their name and removed, nothing else is: a file
// only named like one (the user's, a copy of a temporary) stays, and the
// clean-up names it.
TEST(OutputFile, ShortTemporaryNamesAndStaleTemporariesRemoved) {
    galvora::testing::TempFolder folder;
    const fs::path target = folder.path() / (std::string(251, 'n') + ".jpg");
    {
        OutputFile out(target.string(), false);
        ASSERT_TRUE(out.is_open()) << out.error();
        EXPECT_TRUE(is_temporary_name(fs::path(out.temp_path()).filename().string()));
        EXPECT_EQ(fs::path(out.temp_path()).parent_path(), folder.path());
        std::fputs("long", out.file());
        ASSERT_TRUE(out.commit());
    }
    EXPECT_EQ(read_all(target), "long");

    // A temporary of a killed program, and one this program still writes or
    // holds back for its place (a page waiting for the end of its run),
    // which a clean-up of the folder must leave alone.
    const fs::path stale = killed_while_writing(folder.path() / "page.html");
    ASSERT_TRUE(is_temporary_name(stale.filename().string())) << stale;
    ASSERT_EQ(read_all(stale), "half-written");
    const fs::path users = folder.path() / ".galvora-Xy12Z9.tmp";
    std::fclose(std::fopen(users.c_str(), "w"));
    const fs::path copy_named = folder.path() / ("x" + stale.filename().string());
    fs::copy_file(stale, copy_named);
    // A copy under the very name of a temporary of the program's: another
    // file (another inode), which that name does not fit.
    const fs::path stale_copy = killed_while_writing(folder.path() / "other.html");
    fs::remove(stale_copy);
    fs::rename(copy_named, stale_copy);
    OutputFile live((folder.path() / "picture.jpg").string(), false);
    ASSERT_TRUE(live.is_open());
    std::FILE* keep = std::fopen((folder.path() / ".galvora-notes.txt").c_str(), "w");
    std::fclose(keep);
    fs::create_directory(folder.path() / ".galvora-ABCDEF.tmp");  // a folder of that name is not ours
    std::vector<std::string> others;
    EXPECT_EQ(remove_stale_temporaries(folder.path().string(), &others), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live.temp_path()));
    EXPECT_TRUE(fs::exists(users));
    EXPECT_TRUE(fs::exists(stale_copy));
    EXPECT_TRUE(fs::exists(folder.path() / ".galvora-notes.txt"));
    EXPECT_TRUE(fs::is_directory(folder.path() / ".galvora-ABCDEF.tmp"));
    std::sort(others.begin(), others.end());
    std::vector<std::string> named{users.filename().string(), stale_copy.filename().string()};
    std::sort(named.begin(), named.end());
    EXPECT_EQ(others, named);
    EXPECT_EQ(remove_stale_temporaries((folder.path() / "missing").string()), 0);
}

// A folder's clean-up of stale temporaries runs on the run's thread while a
// picture processed ahead already writes into that folder on a worker: a
// temporary that has just been made is never taken for a stale one, however
// the two threads meet.
TEST(OutputFile, ACleanUpOnAnotherThreadNeverTakesATemporaryBeingMade) {
    galvora::testing::TempFolder folder;
    const std::string path = folder.path().string();
    std::atomic<bool> writing{true};
    std::thread cleaner([&] {
        while (writing) remove_stale_temporaries(path);
    });
    int failed = 0;
    for (int i = 0; i < 10000; ++i) {
        OutputFile out(path + "/p" + std::to_string(i % 10) + ".jpg", false);
        if (!out.is_open()) {
            ++failed;
            continue;
        }
        std::fputs("pixels", out.file());
        if (!out.commit()) ++failed;
    }
    writing = false;
    cleaner.join();
    EXPECT_EQ(failed, 0);
}

// The replace guard is asked before every commit: a refusal keeps the target
// and leaves no temporary file; commit_if_changed keeps a target that holds
// the same bytes.
TEST(OutputFile, ReplaceGuardAndCommitIfChanged) {
    galvora::testing::TempFolder folder;
    const fs::path target = folder.path() / "page.html";
    auto write = [&](const char* text, bool only_if_changed, bool& replaced) {
        OutputFile out(target.string(), false);
        std::fputs(text, out.file());
        if (only_if_changed) return out.commit_if_changed(replaced);
        replaced = out.commit();
        return replaced;
    };
    bool replaced = false;
    ASSERT_TRUE(write("one", false, replaced));
    const auto written = fs::last_write_time(target);
    EXPECT_TRUE(write("one", true, replaced));
    EXPECT_FALSE(replaced);
    EXPECT_EQ(fs::last_write_time(target), written);

    std::string asked;
    set_replace_guard([&](const std::string& t, const std::string& new_file, GuardStep, GuardAct*) {
        asked = t;
        return read_all(new_file) == "refused" ? EEXIST : 0;
    });
    EXPECT_FALSE(write("refused", false, replaced));
    EXPECT_EQ(asked, target.string());
    EXPECT_TRUE(write("two", true, replaced));
    EXPECT_TRUE(replaced);
    set_replace_guard(nullptr);
    EXPECT_EQ(read_all(target), "two");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 1);
}

}  // namespace
}  // namespace galvora

namespace galvora {
namespace {

// Without a door (no gallery's record begun) the writes fail closed: in a
// folder a record covers (whatever stands under the record's name, a file or
// a link) nothing is made, replaced, appended to or copied, nor is the folder
// emptied; the file there stays byte for byte. Elsewhere they go through.
// Once a door is open it is asked instead, and closing it opens the one
// before.
TEST(OutputFile, WithoutADoorAFolderARecordCoversTakesNothing) {
    galvora::testing::TempFolder folder;
    const fs::path gallery = folder.path() / "gallery";
    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directories(gallery / "sub");
    fs::create_directories(elsewhere);
    const fs::path notes = gallery / "notes.txt";
    galvora::testing::write_file(notes, "Meine Notizen");
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link in the record's place" : "a record");
        fs::remove(gallery / kOutputRecordName);
        if (link) {
            fs::create_symlink("nowhere", gallery / kOutputRecordName);
        } else {
            galvora::testing::write_file(gallery / kOutputRecordName, "notes.txt\n");
        }
        for (const fs::path& target : {notes, gallery / "new.txt"}) {
            OutputFile out(target.string());
            EXPECT_FALSE(out.is_open());
            EXPECT_EQ(out.error(), EPERM);
            std::error_code ec;
            EXPECT_FALSE(write_file_atomic(target, "x", ec));
            EXPECT_FALSE(append_to_file(target.string(), "x", ec));
            EXPECT_EQ(ec.value(), EPERM);
        }
        EXPECT_FALSE(verzeichnis_loeschen(gallery.string(), 0));
        EXPECT_FALSE(verzeichnis_loeschen(folder.path().string(), 0)) << "a record below";
        EXPECT_EQ(read_all(notes), "Meine Notizen");
        EXPECT_FALSE(fs::exists(gallery / "new.txt"));
        EXPECT_TRUE(fs::exists(gallery / "sub"));
    }
    std::error_code ec;
    EXPECT_TRUE(write_file_atomic(elsewhere / "a.txt", "a", ec));
    EXPECT_TRUE(append_to_file((elsewhere / "a.txt").string(), "b", ec));
    EXPECT_EQ(read_all(elsewhere / "a.txt"), "ab");

    ReplaceGuard before =
        set_replace_guard([](const std::string&, const std::string&, GuardStep, GuardAct*) { return 0; });
    EXPECT_FALSE(before);
    EXPECT_TRUE(append_to_file(notes.string(), "!", ec)) << "the open door is asked";
    EXPECT_TRUE(set_replace_guard(std::move(before)));
    EXPECT_FALSE(append_to_file(notes.string(), "!", ec));
    EXPECT_EQ(read_all(notes), "Meine Notizen!");
}

// A file's last-write time is set before it takes its place: the guard,
// asked at that moment, sees the file with the time it keeps, as the output's
// record notes it. A time set afterwards would leave a record of a file that
// never was, should the program end before it writes the record again.
TEST(OutputFile, ATimeSetBeforehandIsTheFilesWhenItTakesItsPlace) {
    galvora::testing::TempFolder folder;
    const fs::path target = folder.path() / "clone.jpg";
    constexpr std::time_t kDate = 1262347200;  // 2010-01-01 12:00 UTC
    struct stat seen {};
    GuardStep step_seen = GuardStep::open;
    set_replace_guard([&](const std::string&, const std::string& new_file, GuardStep step, GuardAct*) {
        if (step == GuardStep::replace) {
            step_seen = step;
            EXPECT_EQ(::lstat(new_file.c_str(), &seen), 0);
        }
        return 0;
    });
    OutputFile out(target.string(), false);
    ASSERT_TRUE(out.is_open());
    out.set_modified(kDate);
    std::fputs("pixels", out.file());
    EXPECT_TRUE(out.commit());
    set_replace_guard(nullptr);
    ASSERT_EQ(step_seen, GuardStep::replace);
    EXPECT_EQ(seen.st_mtim.tv_sec, kDate);
    EXPECT_EQ(seen.st_mtim.tv_nsec, 0);
    struct stat placed {};
    ASSERT_EQ(::lstat(target.c_str(), &placed), 0);
    EXPECT_EQ(placed.st_ino, seen.st_ino);
    EXPECT_EQ(placed.st_mtim.tv_sec, kDate);
    EXPECT_EQ(placed.st_size, seen.st_size);
}

// An append asks the guard before and tells it after; where the guard asks
// for it, a copy of the file takes its place first, so the file as it was is
// the guard's to keep (it moves it away) and the bytes go into the copy.
TEST(OutputFile, AnAppendTellsTheGuardAndMayGoIntoACopy) {
    galvora::testing::TempFolder folder;
    const fs::path target = folder.path() / "list.txt";
    const fs::path kept = folder.path() / "kept.txt";
    { std::FILE* f = std::fopen(target.c_str(), "wb"); std::fputs("old\n", f); std::fclose(f); }
    struct stat before {};
    ASSERT_EQ(::lstat(target.c_str(), &before), 0);
    std::vector<GuardStep> steps;
    bool copied = false;
    set_replace_guard([&](const std::string& t, const std::string& new_file, GuardStep step, GuardAct*) {
        steps.push_back(step);
        if (step == GuardStep::append && !copied) return EAGAIN;
        if (step == GuardStep::replace) {
            EXPECT_EQ(read_all(new_file), "old\n");
            fs::rename(t, kept);  // what the guard does with the file as it was
            copied = true;
        }
        return 0;
    });
    std::error_code ec;
    EXPECT_TRUE(append_to_file(target.string(), "new\n", ec)) << ec.message();
    set_replace_guard(nullptr);
    EXPECT_EQ((std::vector<GuardStep>{GuardStep::append, GuardStep::open, GuardStep::replace, GuardStep::append,
                                      GuardStep::appended}),
              steps);
    EXPECT_EQ(read_all(target), "old\nnew\n");
    EXPECT_EQ(read_all(kept), "old\n");
    struct stat after {};
    ASSERT_EQ(::lstat(kept.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// Another program's save (by a rename, as editors save) over the target
// while the act follows the guard's word: the act goes ahead only on the
// file the guard judged, so the saved file stays at its place byte for byte
// and the guard hears of it. A replacement swaps the new file in and puts
// the saved one back, a place the guard judged empty is taken only while it
// is, an append writes nothing into the saved file, and a removal puts it
// back. Without the save each act goes ahead.
TEST(OutputFile, AnActGoesAheadOnlyOnTheFileTheGuardJudged) {
    galvora::testing::TempFolder folder;
    const fs::path target = folder.path() / "t.txt";
    const fs::path saved = folder.path() / "notes.new";
    enum class Act { replace, make, append, remove };
    for (const Act act : {Act::replace, Act::make, Act::append, Act::remove}) {
        for (const bool save : {true, false}) {
            SCOPED_TRACE(std::string(act == Act::replace ? "replace" : act == Act::make ? "make"
                                     : act == Act::append ? "append" : "remove") +
                         (save ? ", saved meanwhile" : ""));
            fs::remove(target);
            if (act != Act::make) galvora::testing::write_file(target, "the program's");
            // The user's save, right after the guard judged the target.
            auto user_saves = [&] {
                galvora::testing::write_file(saved, "the user's notes");
                fs::rename(saved, target);
            };
            std::vector<GuardStep> steps;
            set_replace_guard([&](const std::string&, const std::string&, GuardStep step, GuardAct* a) {
                steps.push_back(step);
                if ((step == GuardStep::replace || step == GuardStep::append) && a != nullptr) {
                    struct stat st {};
                    a->judged = true;
                    a->seen.reset();
                    if (::fstatat(a->dir_fd, "t.txt", &st, AT_SYMLINK_NOFOLLOW) == 0) a->seen = FileSeen::of(st);
                    if (save) user_saves();
                }
                return 0;
            });
            bool done = false;
            int error = 0;
            if (act == Act::append) {
                std::error_code ec;
                done = append_to_file(target.string(), " and more", ec);
                error = ec.value();
            } else if (act == Act::remove) {
                struct stat st {};
                ASSERT_EQ(::lstat(target.c_str(), &st), 0);
                const int dir = ::open(folder.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (save) user_saves();
                error = remove_judged(dir, "t.txt", FileSeen::of(st));
                ::close(dir);
                done = error == 0;
            } else {
                OutputFile out(target.string(), false);
                std::fputs("the new text", out.file());
                done = out.commit();
                error = out.error();
            }
            set_replace_guard(nullptr);
            if (save) {
                EXPECT_FALSE(done);
                EXPECT_EQ(error, kChangedMeanwhile);
                EXPECT_EQ(read_all(target), "the user's notes");
                if (act != Act::remove) {
                    EXPECT_EQ(steps.back(), GuardStep::changed);
                }
            } else {
                EXPECT_TRUE(done) << error;
                EXPECT_EQ(read_all(target), act == Act::append ? "the program's and more"
                                            : act == Act::remove ? ""
                                                                 : "the new text");
                EXPECT_EQ(std::count(steps.begin(), steps.end(), GuardStep::changed), 0);
            }
            // Nothing is left beside it: no temporary, no parked file.
            EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}),
                      act == Act::remove && !save ? 0 : 1);
        }
    }
}

}  // namespace
}  // namespace galvora
