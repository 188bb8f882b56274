// What a run from the window tells when it cannot do its work, in the
// window's language (German and English): a folder of the output that cannot
// be made is named with the system's reason in its message and in the run's
// messages, and the run ends as a failed one, as a screen reader is told with
// the reason (in the language chosen after it too); a clone folder that
// cannot be written asks once for the run, not once for every picture, and
// the run goes on or stops as the answer says; a base folder moved away since
// its tree was read, or while the run makes its pictures, is named in one box
// with the reason (the log box keeps it), the run is told as a failed one for
// it, nothing comes back at the old place, and the window shows the folder as
// it is now; a run stopped before it wrote a page names no page an earlier
// run wrote.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QComboBox>
#include <QPushButton>

#include "app/main_window.h"
#include "foundation/language.h"
#include "foundation/registry.h"
#include "generation/run_state.h"
#include "gui/announcement.h"
#include "gui/options_view_support.h"
#include "gui/progress_bar_widget.h"
#include "gui/told_events.h"
#include "gui/window_test_support.h"
#include "options/options_dialog.h"

namespace galvora::testing {
namespace {

// A folder that no run can write into while this lives: for a tester
// without the system's rights its write permission taken away, for root
// (whom permissions do not stop) the file system's immutable flag set.
class Unwritable {
public:
    explicit Unwritable(const fs::path& folder) : folder_(folder) {
        if (::geteuid() != 0) {
            locked_ = ::chmod(folder_.c_str(), 0555) == 0;
            return;
        }
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            locked_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
    }
    ~Unwritable() {
        if (!locked_) return;
        if (::geteuid() != 0) {
            ::chmod(folder_.c_str(), 0755);
            return;
        }
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    bool locked() const { return locked_; }

private:
    fs::path folder_;
    bool locked_ = false;
};

// The words of one language the tests look for.
struct Language {
    const char* id;
    const char* no_permission;   // why a folder or file could not be written
    const char* failed;          // the first line of a failed run's summary
    const char* stopped;         // the first line of a stopped run's summary
    const char* folder_not_made;  // the log's line of a folder not made, before the reason
    const char* html_folder;     // the message of the HTML folder, before its path
    const char* further;         // what the picture question says of the next pictures
    const char* base_gone;       // the message of a base folder gone, before its path
    const char* moved_away;      // why it cannot be read
    const char* nothing_chosen;  // the status line over an empty tree
    const char* name;            // the language as its list shows it
    const char* folder_failed;   // the notice's reason of a folder not made, %1 the folder, %2 why
};

constexpr Language kGerman{"de",
                           "keine Berechtigung, dort zu schreiben",
                           "Der Lauf ist gescheitert.",
                           "Der Lauf wurde vor seinem Ende angehalten.",
                           "nicht angelegt, ",
                           "HTML-Pfad\r\n",
                           "Weitere Bilder, die aus demselben Grund nicht geschrieben werden",
                           "Das Basisverzeichnis\r\n",
                           "kann nicht gelesen werden: es existiert nicht",
                           "0 Verzeichnisse mit 0 Bildern",
                           "Deutsch",
                           "Der Ordner %1 wurde nicht angelegt: %2."};
constexpr Language kEnglish{"en",
                            "no permission to write there",
                            "The run failed.",
                            "The run was stopped before its end.",
                            "not created, ",
                            "HTML path\r\n",
                            "Further pictures that cannot be written for the same reason",
                            "The base directory\r\n",
                            "cannot be read: it does not exist",
                            "0 directories with 0 pictures",
                            "English",
                            "The folder %1 was not created: %2."};

constexpr int kBoxGeneral = 16;

// A language as a test's name shows it.
void PrintTo(const Language& language, std::ostream* out) { *out << language.id; }

class RunFailures : public WindowTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        registry_schreiben("Administration", "language", GetParam().id);
        start_over_base();
        QApplication::setActiveWindow(&window());
    }

    const Language& words() const { return GetParam(); }
    const Language& other() const { return std::string(GetParam().id) == "de" ? kEnglish : kGerman; }

    // The notice of a run that failed for a folder not made.
    static std::string failed_for_folder(const Language& language, const std::string& folder) {
        std::string reason = language.folder_failed;
        reason.replace(reason.find("%1"), 2, folder);
        reason.replace(reason.find("%2"), 2, language.no_permission);
        return std::string(language.failed) + " " + reason;
    }

    // Starts a run and waits until its end is announced; the notice.
    std::string run_to_its_notice() {
        QTest::mouseClick(window().startknopf(), Qt::LeftButton);
        EXPECT_TRUE(wait_until([&] { return window().ansage()->isVisible(); })) << "no notice of the run's end";
        return window().ansage()->accessibleName().toStdString();
    }
    std::string first_log_line() const {
        const std::string log = log_box();
        return log.substr(0, log.find('\n'));
    }
    // The clones of one album in the output.
    std::vector<std::string> clones_of(const std::string& album) const {
        std::vector<std::string> made;
        for (const std::string& file : files_below(out / album))
            if (fs::path(file).extension() == ".jpg") made.push_back(file);
        return made;
    }
};

TEST_P(RunFailures, AFolderOfTheOutputThatCannotBeMadeFailsTheRunWithTheReason) {
    // A gallery made once; then its page folder is gone, and the output root
    // cannot take a new one.
    run_to_its_notice();
    ASSERT_TRUE(messages.boxes.empty()) << messages.boxes[0].text;
    fs::remove_all(out / "html");
    std::string notice;
    {
        Unwritable locked(out);
        ASSERT_TRUE(locked.locked()) << "the output folder cannot be made unwritable";
        notice = run_to_its_notice();
    }
    const std::string html = (out / "html").string();
    // The message names the folder and why.
    ASSERT_EQ(messages.boxes.size(), 1u);
    const std::string& text = messages.boxes[0].text;
    EXPECT_NE(text.find(words().html_folder + html + "\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(": " + std::string(words().no_permission)), std::string::npos) << text;
    // The run's messages keep it below the summary of a failed run, and a
    // screen reader hears that the run failed, with no page.
    EXPECT_EQ(first_log_line(), words().failed) << log_box();
    EXPECT_NE(log_box().find(words().folder_not_made + std::string(words().no_permission) + ": " + html),
              std::string::npos)
        << log_box();
    EXPECT_EQ(notice, failed_for_folder(words(), html));
    EXPECT_TRUE(laufergebnis().gescheitert);
    EXPECT_FALSE(fs::exists(out / "html"));

    // The other language chosen in the options: the notice standing says
    // the same in its words.
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxGeneral);
        choose_by_keys(qobject_cast<QComboBox*>(page_widget(view, PageSlot::CAllgemeines1, "SprachenCombo")),
                       other().name);
        QTest::mouseClick(view.widget("OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(window().ansage()->isVisible());
    EXPECT_EQ(window().ansage()->accessibleName().toStdString(), failed_for_folder(other(), html));
}

TEST_P(RunFailures, AClonesFolderThatCannotBeWrittenIsAskedAboutOnceForTheRun) {
    run_to_its_notice();
    ASSERT_TRUE(messages.boxes.empty()) << messages.boxes[0].text;
    // The album's clones are to be made anew, into a folder that takes none.
    const std::vector<std::string> alpha = clones_of("alpha");
    ASSERT_EQ(alpha.size(), 3u);
    for (const std::string& clone : alpha) fs::remove(out / "alpha" / clone);
    for (const int answer : {ID_OK, ID_CANCEL}) {
        SCOPED_TRACE(answer == ID_OK ? "OK: the run goes on" : "Cancel: the run stops");
        messages.boxes.clear();
        messages.answer = answer;
        fs::remove_all(out / "gamma");
        {
            Unwritable locked(out / "alpha");
            ASSERT_TRUE(locked.locked()) << "the clone folder cannot be made unwritable";
            run_to_its_notice();
        }
        // One question for the three pictures, which says what happens to the next.
        ASSERT_EQ(messages.boxes.size(), 1u);
        const std::string& asked = messages.boxes[0].text;
        EXPECT_NE(asked.find(words().no_permission), std::string::npos) << asked;
        EXPECT_NE(asked.find(words().further), std::string::npos) << asked;
        EXPECT_TRUE(clones_of("alpha").empty());
        if (answer == ID_OK) {
            // Every picture of the album is named in the run's messages; the
            // other albums are made.
            for (const char* picture : {"test1.jpg", "test2.jpg", "right.jpg"})
                EXPECT_NE(log_box().find((out / "alpha" / picture).string()), std::string::npos)
                    << picture << "\n" << log_box();
            EXPECT_EQ(clones_of("gamma").size(), 3u);
        } else {
            EXPECT_EQ(first_log_line(), words().stopped) << log_box();
            EXPECT_TRUE(clones_of("gamma").empty());
        }
    }
}

TEST_P(RunFailures, ABaseFolderMovedAwayIsNamedWithTheReasonAndNotMadeAgain) {
    // Clones below the base folder: a clone check that made its folder would
    // bring the base folder back, empty.
    write_file(tmp.path() / "data" / "galvora" / "profiles" / (kProfile + std::string(".qvp")),
               "VERSION=2.11.02\r\nDIR_LEVEL=1\r\nGENERATE_CLONES=1\r\nCLONE_PATH=clones\r\n");
    stop();
    ASSERT_EQ(start(), kExitDone);
    choose_base(base);
    QApplication::setActiveWindow(&window());
    ASSERT_NE(model().gesamtfortschritt.beschriftung(), words().nothing_chosen);
    const fs::path moved = tmp.path() / "moved";
    fs::rename(base, moved);

    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, words().base_gone + base.string() + "\r\n" + words().moved_away);
    EXPECT_FALSE(fs::exists(base)) << "the base folder was made again";
    EXPECT_TRUE(files_below(moved / "alpha").size() == 3u);
    // The window shows the folder as it is: on red, without folders, and the
    // status line counts nothing, for the eye and for a screen reader.
    EXPECT_EQ(model().basisverzeichnis, base.string());
    EXPECT_EQ(window().baum()->topLevelItemCount(), 0);
    EXPECT_EQ(model().gesamtfortschritt.beschriftung(), words().nothing_chosen);
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(window().gesamtfortschritt());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(QAccessible::Name).toStdString(), words().nothing_chosen);
    EXPECT_EQ(model().basisverzeichnis_farbe, kMissingFolderColour);
    EXPECT_FALSE(model().RunInProgress);
}

TEST_P(RunFailures, ABaseFolderMovedAwayDuringTheRunIsOneBoxAndAFailedRun) {
    // The move comes at a fixed point of the run: the profile's hook leaves
    // a mark in the gallery and waits until the file "hold" is gone from the
    // base folder, which only the move takes away. In `_init` the run waits
    // before its first picture, where the pictures are made before their
    // pages; at the fifth picture's `_clone` where each is made in its turn,
    // after the pages of the first album.
    struct Case {
        const char* hook;
        bool gallery_inside;  // the gallery in the base folder, which takes it along
    };
    for (const Case& c : {Case{"_init", true}, Case{"_init", false}, Case{"_clone", true}, Case{"_clone", false}}) {
        SCOPED_TRACE(std::string(c.hook) + (c.gallery_inside ? ", the gallery inside" : ", the gallery outside"));
        stop();
        make_base();
        fs::remove_all(out);
        const fs::path moved = tmp.path() / "moved";
        fs::remove_all(moved);
        const fs::path gallery = c.gallery_inside ? base / "web" : out;
        const std::string hold = (base / "hold").string();
        std::string hooks = "!*warten\r\n!+function wait_here()\r\n!+{\r\n!+  global clone_absolute, html_path;\r\n"
                            "!+  x = write(clone_absolute + \"/\" + html_path + \"/begun.txt\", \"x\");\r\n"
                            "!+  while (exist(\"" + hold + "\"));\r\n!+}\r\n";
        if (std::string(c.hook) == "_init") {
            hooks += "!+function _init()\r\n!+{\r\n!+  wait_here();\r\n!+}\r\n";
        } else {
            hooks += "!+function _init()\r\n!+{\r\n!+  global made;\r\n!+  made = 0;\r\n!+}\r\n"
                     "!+function _clone()\r\n!+{\r\n!+  global made;\r\n!+  made = made + 1;\r\n"
                     "!+  if (made == 5) wait_here();\r\n!+}\r\n";
        }
        write_file(tmp.path() / "data" / "galvora" / "profiles" / (kProfile + std::string(".qvp")),
                   "VERSION=2.11.02\r\nDIR_LEVEL=1\r\nGENERATE_CLONES=1\r\nCLONE_PATH=" +
                       (c.gallery_inside ? std::string("web") : out.string()) + "\r\n" + hooks);
        ASSERT_EQ(start(), kExitDone);
        choose_base(base);
        QApplication::setActiveWindow(&window());
        write_file(hold, "");
        messages.boxes.clear();
        QTimer move;
        move.setInterval(10);
        QObject::connect(&move, &QTimer::timeout, [&] {
            if (!fs::exists(gallery / "html" / "begun.txt")) return;
            move.stop();
            fs::rename(base, moved);
        });
        move.start();
        const std::string notice = run_to_its_notice();
        EXPECT_FALSE(move.isActive()) << "the run did not wait for the move";

        // One box, naming the folder and why; the log box keeps it below the
        // summary of a failed run, and a screen reader hears that it failed.
        std::string shown;
        for (const auto& box : messages.boxes) shown += box.text + "\n---\n";
        ASSERT_EQ(messages.boxes.size(), 1u) << shown;
        EXPECT_EQ(messages.boxes[0].text, words().base_gone + base.string() + "\r\n" + words().moved_away);
        std::string kept = words().base_gone;
        kept.replace(kept.find("\r\n"), 2, " ");
        EXPECT_EQ(notice, std::string(words().failed) + " " + kept + base.string() + " " + words().moved_away + ".");
        EXPECT_EQ(first_log_line(), words().failed) << log_box();
        EXPECT_NE(log_box().find(kept + base.string() + " " + words().moved_away), std::string::npos) << log_box();
        EXPECT_EQ(log_box().find("Image-Error"), std::string::npos) << log_box();
        EXPECT_TRUE(laufergebnis().gescheitert);
        EXPECT_TRUE(opened_pages.empty());
        // Nothing at the old place; the photos as they were at the new one.
        EXPECT_FALSE(fs::exists(base)) << "the base folder was made again";
        for (const PhotoSet& set : photo_sets())
            EXPECT_EQ(files_below(moved / set.directory).size(), set.files.size()) << set.directory;
        // The window shows the folder as it is now: on red, without
        // folders, the status line counting nothing.
        EXPECT_EQ(model().basisverzeichnis, base.string());
        EXPECT_EQ(window().baum()->topLevelItemCount(), 0);
        EXPECT_EQ(model().gesamtfortschritt.beschriftung(), words().nothing_chosen);
        EXPECT_EQ(model().basisverzeichnis_farbe, kMissingFolderColour);
        EXPECT_FALSE(model().RunInProgress);
    }
}

TEST_P(RunFailures, ARunStoppedBeforeItsFirstPageNamesNoPageOfAnEarlierRun) {
    const std::string whole = run_to_its_notice();
    const std::string first_page = laufergebnis().Browserseite;
    ASSERT_FALSE(first_page.empty());
    EXPECT_NE(whole.find(first_page), std::string::npos) << whole;
    // The same gallery again, stopped at its first picture: the first page
    // of the run before is still there, but this run did not write it.
    QTimer* stop_at_once =
        once_during_run(&window(), 1, [this] { QTest::mouseClick(window().startknopf(), Qt::LeftButton); });
    const std::string stopped = run_to_its_notice();
    delete stop_at_once;
    ASSERT_TRUE(fs::is_regular_file(first_page));
    EXPECT_EQ(stopped, words().stopped);
    EXPECT_EQ(laufergebnis().Browserseite, "");
}

INSTANTIATE_TEST_SUITE_P(Languages, RunFailures, ::testing::Values(kGerman, kEnglish),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace galvora::testing
