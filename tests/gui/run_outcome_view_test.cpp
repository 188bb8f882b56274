// How a run from the window ends, as the user sees it: a run stopped by the
// button or by closing the window says so and counts what it made, also
// when the button is pressed while a script would never end; a photo
// that cannot be read is asked about in a box and named in the log box; a
// page that could not be written is not opened; a page the desktop cannot
// open is named in a message.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <set>

#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/read_gate.h"
#include "generation/run_state.h"
#include "generation/run_statistics.h"
#include "gui/control_picture_box.h"
#include "gui/qt_ui_port.h"
#include "gui/window_test_support.h"
#include "profile/image_stamp.h"
#include "profile/profile_lists.h"
#include "script/engine.h"

namespace galvora::testing {
namespace {

class RunOutcome : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start_over_base();
    }

    // The clones the run put into the output: one per picture it made.
    std::vector<std::string> clones() const {
        std::vector<std::string> made;
        for (const std::string& file : files_below(out)) {
            const fs::path path(file);
            const std::string top = path.begin()->string();
            if (path.extension() == ".jpg" && (top == "alpha" || top == "beta" || top == "gamma")) made.push_back(file);
        }
        return made;
    }

    // The statistics of a run that stopped, with the counts of what it made.
    void expect_stopped_run_counts(const std::string& log) {
        const std::vector<std::string> made = clones();
        std::set<std::string> directories;
        int64_t bytes = 0;
        for (const std::string& clone : made) {
            directories.insert(fs::path(clone).begin()->string());
            bytes += static_cast<int64_t>(fs::file_size(base / clone));
        }
        EXPECT_LT(made.size(), 8u) << "the run was not stopped";
        EXPECT_EQ(log.rfind(inq("Erzeugung", "InfLogStopped"), 0), 0u) << log;
        // One of a kind is counted in the singular.
        const bool one_directory = directories.size() == 1;
        const bool one_picture = made.size() == 1;
        for (const std::string& line :
             {std::to_string(directories.size()) +
                  (one_directory ? " Verzeichnis wurde umgesetzt" : " Verzeichnisse wurden umgesetzt"),
              std::to_string(made.size()) + (one_picture ? " Bild wurde umgesetzt" : " Bilder wurden umgesetzt"),
              zahl_gruppiert(bytes) +
                  (one_picture ? " Bytes umfassen das umgesetzte Bild" : " Bytes umfassen die umgesetzten Bilder"),
              std::to_string(made.size()) + (one_picture ? " Clone wurde erstellt" : " Clones wurden erstellt")})
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }

    // The program's own message boxes while it lives, instead of the
    // recording port.
    struct QtBoxes {
        explicit QtBoxes(test::RecordingPort& recording) : recording(recording) { set_ui_port(&boxes); }
        ~QtBoxes() { set_ui_port(&recording); }
        QtBoxes(const QtBoxes&) = delete;
        QtBoxes& operator=(const QtBoxes&) = delete;
        test::RecordingPort& recording;
        gui::QtUiPort boxes;
    };

    // Starts a run that asks once and answers with the box's own button (a
    // box without that button is cancelled, so that the run ends); the text
    // it asked.
    std::string run_answering(QMessageBox::StandardButton answer) {
        std::string asked;
        with_modal_dialog(
            [&](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                ASSERT_NE(box, nullptr) << "no message box";
                asked = box->text().toStdString();
                QAbstractButton* button = box->button(answer);
                if (button == nullptr) {
                    ADD_FAILURE() << "no such button: " << asked;
                    box->reject();
                    return;
                }
                QTest::mouseClick(button, Qt::LeftButton);
            },
            [this] { QTest::mouseClick(window().startknopf(), Qt::LeftButton); });
        return asked;
    }

    // Waits for a message that comes from another thread, however long the
    // machine takes: the events are processed as they come.
    void wait_for_message() {
        EXPECT_TRUE(wait_until([this] { return !messages.boxes.empty(); })) << "no message came";
    }
};

TEST_F(RunOutcome, AStoppedRunSaysSoAndCountsWhatItMade) {
    // The stop button after the second picture.
    QTimer* timer = once_during_run(&window(), 2, [this] { QTest::mouseClick(window().startknopf(), Qt::LeftButton); });
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    delete timer;
    EXPECT_FALSE(model().RunInProgress);
    expect_stopped_run_counts(log_box());
    // The pictures made keep their pages.
    std::vector<std::string> pages;
    for (const std::string& file : files_below(out / "html"))
        if (fs::path(file).has_parent_path()) pages.push_back(fs::path(file).replace_extension(".jpg").string());
    EXPECT_EQ(pages, clones());

    // A run to the end says nothing of a stop and counts every picture.
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    const std::string log = log_box();
    EXPECT_EQ(log.find(inq("Erzeugung", "InfLogStopped")), std::string::npos) << log;
    EXPECT_NE(log.find("3 Verzeichnisse wurden umgesetzt"), std::string::npos) << log;
    EXPECT_NE(log.find("8 Bilder wurden umgesetzt"), std::string::npos) << log;
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

// The stop button reaches a script that would not end: the script stops at
// once, not when its instruction limit comes, and so does the run; no page
// of it takes a place.
TEST_F(WindowTest, TheStopButtonStopsAScriptThatWouldNotEnd) {
    make_base();
    const fs::path marker = out / "html" / "marker.txt";
    write_profile("HTML_PIC_POSTPIC={write(\"" + marker.string() + "\", \"x\"); while (1);}\r\n");
    ASSERT_EQ(start(), kExitDone);
    choose_base(base);
    // The button, once the script has begun its loop.
    bool pressed = false;
    auto* timer = new QTimer(&window());
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [&] {
        if (pressed || !fs::exists(marker)) return;
        pressed = true;
        QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    });
    timer->start();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    delete timer;
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(model().RunInProgress);
    const std::string log = window().logging()->toPlainText().toStdString();
    EXPECT_EQ(log.rfind(inq("Erzeugung", "InfLogStopped"), 0), 0u) << log;
    EXPECT_NE(log.find("(" + std::to_string(QIM_ABGEBROCHEN) + ") " + meldungstext("ErrQIMCancelled")), std::string::npos)
        << log;
    EXPECT_EQ(log.find(meldungstext("ErrQIMInstructionLimit")), std::string::npos) << log;
    for (const std::string& file : files_below(out)) EXPECT_NE(fs::path(file).extension(), ".html") << file;
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

TEST_F(RunOutcome, TheTreeAndTheFolderBarFollowTheFolderWhosePicturesAreBeingMade) {
    // Whenever the window processes its events while the pictures are made
    // (some of their clones are there, not all of them yet), the tree's
    // chosen node is the folder of the picture in hand, and the folder bar
    // is set for it: the picture in its turn (the run's running number),
    // whose clone may be written already (the window answers also in the
    // middle of a picture), or, between two pictures, the next one, whose
    // folder may have been entered already.
    struct Seen {
        size_t made;
        size_t in_turn;
        QTreeWidgetItem* current;
        std::string bar_text;
        int32_t bar_max;
    };
    std::vector<Seen> seen;
    QTimer* timer = new QTimer(&window());
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [&] {
        const size_t made = clones().size();
        const Laufstand run = laufzustand();
        if (!run.aktiv || made == 0 || made >= 8) return;
        const QList<QTreeWidgetItem*> chosen = window().baum()->selectedItems();
        seen.push_back({made, static_cast<size_t>(std::max(run.BildNummerGesamt, 0)),
                        chosen.size() == 1 ? chosen[0] : nullptr, model().pfadfortschritt.Text(),
                        model().pfadfortschritt.Max()});
    });
    timer->start();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    delete timer;
    ASSERT_EQ(clones().size(), 8u) << window().logging()->toPlainText().toStdString();
    ASSERT_FALSE(seen.empty());
    // The folder of picture k: alpha has three, beta two, gamma three.
    auto set_of = [](size_t k) -> const PhotoSet& { return photo_sets()[k <= 3 ? 0 : k <= 5 ? 1 : 2]; };
    for (const Seen& s : seen) {
        SCOPED_TRACE("clones " + std::to_string(s.made) + ", picture in its turn " + std::to_string(s.in_turn));
        // The picture in its turn has its clone or is the next without one.
        ASSERT_TRUE(s.in_turn == s.made || s.in_turn == s.made + 1);
        const PhotoSet* in_hand = nullptr;
        for (size_t k : {s.in_turn, s.made + 1})
            if (k >= 1 && s.current == tree_item(set_of(k).directory)) in_hand = &set_of(k);
        ASSERT_NE(in_hand, nullptr) << "the tree shows " << (s.current ? s.current->text(0).toStdString() : "nothing");
        EXPECT_EQ(s.bar_text, s.current->text(0).toStdString());
        EXPECT_EQ(s.bar_max, static_cast<int32_t>(in_hand->files.size()));
    }
}

TEST_F(RunOutcome, ClosingTheWindowDuringARunStopsItAndTheSummarySaysSo) {
    bool refused = false;
    QTimer* timer = once_during_run(&window(), 3, [&] { refused = !window().close(); });
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    delete timer;
    // The close waited for the run to stop, and then closed the window.
    EXPECT_TRUE(refused);
    QApplication::processEvents();
    EXPECT_FALSE(window().isVisible());
    expect_stopped_run_counts(log_box());
}

TEST_F(RunOutcome, APhotoThatCannotBeReadIsAskedAboutAndNamedInTheLogBox) {
    const fs::path broken = base / "beta" / "test3.jpg";
    fs::resize_file(broken, fs::file_size(broken) / 2);
    // The tree counts it: only reading the whole file finds the fault.
    QTest::keyClick(window().baum(), Qt::Key_F5);
    ASSERT_EQ(model().gesamtfortschritt.beschriftung(), "3 Verzeichnisse mit 8 Bildern");

    // The program's own message boxes, for this test.
    const QtBoxes boxes(messages);
    // OK goes on: every other picture is made, and the log box names the one left out.
    std::string asked = run_answering(QMessageBox::Ok);
    EXPECT_EQ(asked.rfind("Image-Error", 0), 0u) << asked;
    EXPECT_NE(asked.find(broken.string()), std::string::npos) << asked;
    EXPECT_EQ(clones().size(), 7u);
    std::string log = log_box();
    EXPECT_NE(log.find("7 Bilder wurden umgesetzt"), std::string::npos) << log;
    EXPECT_NE(log.find("Image-Error"), std::string::npos) << log;
    EXPECT_NE(log.find(broken.string()), std::string::npos) << log;

    // Cancel stops the run before it makes anything.
    fs::remove_all(out);
    asked = run_answering(QMessageBox::Cancel);
    EXPECT_NE(asked.find(broken.string()), std::string::npos) << asked;
    EXPECT_TRUE(clones().empty());
    log = log_box();
    EXPECT_EQ(log.rfind(inq("Erzeugung", "InfLogStopped"), 0), 0u) << log;
    EXPECT_NE(log.find("0 Bilder wurden umgesetzt"), std::string::npos) << log;
    EXPECT_NE(log.find(broken.string()), std::string::npos) << log;

    // The batch run on the same folder names it too, and ends with its own status.
    const int status = batch_run();
    EXPECT_EQ(WEXITSTATUS(status), kExitPicturesFailed);
    EXPECT_NE(read_file(tmp.path() / "batch.log").find(broken.string()), std::string::npos);
}

// An album renamed after a run: the run after it names in the log box what
// no picture of it made (the old album's clones, thumbnails and pages), with
// the clean-up switches that take them out, which stay off.
TEST_F(RunOutcome, WhatNoPictureOfTheRunMadeIsNamedInTheLogBox) {
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_EQ(clones().size(), 8u) << log_box();
    EXPECT_EQ(log_box().find("In der Galerie geblieben"), std::string::npos) << log_box();

    fs::rename(base / "beta", base / "delta");
    QTest::keyClick(window().baum(), Qt::Key_F5);
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    const std::string log = log_box();
    const size_t left = log.find("In der Galerie geblieben, von keinem Bild dieses Laufs gemacht (Dateien: ");
    ASSERT_NE(left, std::string::npos) << log;
    const std::string line = log.substr(left, log.find('\n', left) - left);
    EXPECT_NE(line.find((out / "beta").string() + " ("), std::string::npos) << line;
    EXPECT_NE(line.find("herausnehmen lassen sie sich mit /CLONE_DIRCLEAN=1"), std::string::npos) << line;
    EXPECT_TRUE(fs::exists(out / "beta")) << "the clean-ups are off";
}

TEST_F(RunOutcome, TheLogBoxFollowsTheRunAndShowsTheSummaryFromItsFirstLine) {
    // Three photos that cannot be read, each left out (OK) and named below
    // the summary: more lines than the box shows.
    for (const char* file : {"alpha/test1.jpg", "beta/test3.jpg", "gamma/down-mirrored.jpg"})
        fs::resize_file(base / file, fs::file_size(base / file) / 2);
    messages.answer = ID_OK;
    QPlainTextEdit* log = window().logging();
    QScrollBar* bar = log->verticalScrollBar();
    auto bottom_line = [log] { return log->cursorForPosition(QPoint(2, log->viewport()->height() - 2)).blockNumber(); };
    auto top_line = [log] { return log->cursorForPosition(QPoint(2, 2)).blockNumber(); };
    // Each time the window processes its events during the run, the box
    // shows its newest line with the handle at the bottom.
    auto expect_newest_line_shown = [&] {
        EXPECT_EQ(bar->value(), bar->maximum()) << log->toPlainText().toStdString();
        EXPECT_EQ(bottom_line(), log->document()->blockCount() - 1) << log->toPlainText().toStdString();
    };
    int looked = 0;
    QTimer* timer = new QTimer(&window());
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [&] {
        if (!laufzustand().aktiv || log->document()->isEmpty()) return;
        ++looked;
        expect_newest_line_shown();
    });
    timer->start();
    // Also when the window is made narrower during the run: the lines wrap
    // anew, into more lines, and the newest stays in view.
    window().resize(window().width() + 240, window().height());
    QApplication::processEvents();
    bool narrowed = false;
    QTimer* narrow = once_during_run(&window(), 1, [&] {
        window().resize(window().width() - 240, window().height());
        QApplication::processEvents();
        narrowed = true;
        expect_newest_line_shown();
    });
    // Stopped after the second picture: the summary's first line says so.
    QTimer* stop = once_during_run(&window(), 2, [this] { QTest::mouseClick(window().startknopf(), Qt::LeftButton); });
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    delete stop;
    delete narrow;
    delete timer;
    EXPECT_GT(looked, 0);
    EXPECT_TRUE(narrowed);
    // The summary is longer than the box: it shows from its first line, and
    // the handle stands at the top.
    ASSERT_GT(bar->maximum(), 0) << "the summary fits the box";
    EXPECT_NE(log->toPlainText().toStdString().find("Image-Error"), std::string::npos);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(top_line(), 0);
    const std::string first_line = log->document()->firstBlock().text().toStdString();
    EXPECT_EQ(first_line.rfind(inq("Erzeugung", "InfLogStopped"), 0), 0u) << first_line;

    // A taller window gives the log box the height, with the control-image
    // box and the version below it.
    const int height = log->height();
    const int lines_shown = bottom_line() - top_line();
    window().resize(window().width(), window().height() + 200);
    QApplication::processEvents();
    EXPECT_EQ(log->height(), height + 200);
    EXPECT_GT(bottom_line() - top_line(), lines_shown);
    EXPECT_GT(window().kontrollbildbox()->y(), log->geometry().bottom());
    EXPECT_LE(window().kontrollbildbox()->geometry().bottom(), log->parentWidget()->height());
}

TEST_F(RunOutcome, APageThatCouldNotBeWrittenIsNotOpened) {
    // A run to the end opens its first page.
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_EQ(opened_pages.size(), 1u);
    const std::string first_page = opened_pages[0];
    ASSERT_TRUE(fs::is_regular_file(first_page)) << first_page;
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;

    // A folder of that name comes in its place during the run: the page is
    // written, but cannot take its place at the end; the run says so, and
    // nothing is opened (the folder least of all).
    fs::remove_all(out);
    QTimer* timer = once_during_run(&window(), 6, [&] { fs::create_directories(fs::path(first_page) / "in the way"); });
    opened_pages.clear();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    delete timer;
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find(first_page), std::string::npos) << messages.boxes[0].text;
    EXPECT_TRUE(opened_pages.empty()) << opened_pages[0];
    EXPECT_EQ(laufergebnis().Browserseite, "");
    EXPECT_TRUE(fs::is_directory(fs::path(first_page) / "in the way"));
}

TEST_F(RunOutcome, APageTheDesktopCannotOpenIsNamedInAMessage) {
    set_browser_opener(nullptr);
    env.set("DISPLAY", ":99");
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";

    // No opener on the machine at all: said at once.
    fs::create_directories(tmp.path() / "empty");
    env.set("PATH", (tmp.path() / "empty").string());
    window().menue_hilfe()->trigger();
    ASSERT_EQ(messages.boxes.size(), 1u);
    const std::string help_page = (fs::path(GALVORA_BIN_DIR) / "help" / "de" / "index.html").string();
    EXPECT_NE(messages.boxes[0].text.find(help_page), std::string::npos) << messages.boxes[0].text;
    EXPECT_EQ(messages.boxes[0].text.find("file:"), std::string::npos) << messages.boxes[0].text;
    messages.boxes.clear();

    // An opener that starts, finds no browser and ends with an error: said
    // when it has ended, for the help and for the gallery at the end of a run.
    const fs::path opener = tmp.path() / "bin" / "xdg-open";
    write_file(opener, "#!/bin/sh\nexit 3\n");
    ::chmod(opener.c_str(), 0755);
    env.set("PATH", opener.parent_path().string() + ":" + path);
    window().menue_hilfe()->trigger();
    wait_for_message();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find(help_page), std::string::npos) << messages.boxes[0].text;
    messages.boxes.clear();

    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    const std::string gallery = laufergebnis().Browserseite;
    ASSERT_FALSE(gallery.empty());
    EXPECT_EQ(gallery.rfind(out.string(), 0), 0u) << gallery;
    wait_for_message();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find(gallery), std::string::npos) << messages.boxes[0].text;
}

// A profile whose image stamp lies elsewhere (among the user's documents) is
// stopped before anything is made, with one question that names the picture
// and the user's decoration pool. No leaves everything as it was; Yes copies
// the logo into the pool, and the run stamps every clone with the copy, which
// the profile names from then on: the next run asks nothing.
TEST_F(RunOutcome, AStampFromElsewhereIsOfferedForTheUsersPoolBeforeAnythingIsMade) {
    stop();
    const fs::path logo = tmp.path() / "home" / "Documents" / "logo.png";
    fs::create_directories(logo.parent_path());
    QImage green(24, 24, QImage::Format_RGB32);
    green.fill(QColor(0, 255, 0));
    ASSERT_TRUE(green.save(QString::fromStdString(logo.string()), "PNG"));
    const fs::path profile = tmp.path() / "data" / "galvora" / "profiles" / (kProfile + std::string(".qvp"));
    write_file(profile, read_file(profile) + "STAMP_IMAGE_DESCRIPTION=Logo\r\nSTAMP_IMAGE=" + logo.string() +
                            "\r\nSTAMP_IMAGE_POSITION=1\r\nSTAMP_IMAGE_OFFSETX=0\r\nSTAMP_IMAGE_OFFSETY=0\r\n"
                            "STAMP_IMAGE_OPACITY=100\r\n");
    ASSERT_EQ(start(), kExitDone);
    choose_base(base);

    std::optional<QtBoxes> boxes(std::in_place, messages);
    const fs::path copy = fs::path(eigener_dekopool()) / "logo.png";

    std::string asked = run_answering(QMessageBox::No);
    EXPECT_NE(asked.find(logo.string()), std::string::npos) << asked;
    EXPECT_NE(asked.find(eigener_dekopool()), std::string::npos) << asked;
    EXPECT_FALSE(fs::exists(out)) << "nothing is made";
    EXPECT_FALSE(fs::exists(copy)) << "nothing is copied";

    asked = run_answering(QMessageBox::Yes);
    EXPECT_NE(asked.find(logo.string()), std::string::npos) << asked;
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(read_file(copy), read_file(logo));
    ASSERT_EQ(LoadedCloneEffects().count(), 1);
    EXPECT_EQ(dynamic_cast<const CImageStamp&>(*LoadedCloneEffects().item(1)).Name(), copy.string());
    const std::vector<std::string> made = clones();
    ASSERT_EQ(made.size(), 8u);
    for (const std::string& clone : made) {
        // The top left corner of every clone is the green logo.
        const QColor corner = QImage(QString::fromStdString((out / clone).string())).pixelColor(6, 6);
        EXPECT_GT(corner.green(), 200) << clone;
        EXPECT_LT(corner.red() + corner.blue(), 80) << clone;
    }

    boxes.reset();
    messages.boxes.clear();
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

}  // namespace
}  // namespace galvora::testing
