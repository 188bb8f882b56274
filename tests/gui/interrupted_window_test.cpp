// The window program stopped from outside and by its stop button where the
// run waits for others: SIGTERM during a run stops it as the close box
// does and closes the window after it; between runs it closes the options
// the user has open as their close box does (asking about the changes made
// there, an answer that keeps them keeping the window too) and then the
// window as its close box does; the stop button during the profile's oracle
// says once that the run stopped; and it ends the wait for a metafile's
// reader at once.
#include <QPlainTextEdit>
#include <QPushButton>

#include <csignal>

#include "app/interrupts.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/registry.h"
#include "gui/options_view_support.h"
#include "gui/window_test_support.h"
#include "image/metafile_readers.h"
#include "options/options_dialog.h"

namespace galvora::testing {
namespace {

constexpr int kBoxHtml = 6;

class Interrupted : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start_over_base();
        program->unterbrechungen_annehmen();
    }

    std::string log_box() const { return program->fenster()->logging()->toPlainText().toStdString(); }
    fs::path profile_file() const { return tmp.path() / "data" / "galvora" / "profiles" / (kProfile + std::string(".qvp")); }

    // Starts a run and presses the stop button once `ready` holds; true when
    // it was pressed.
    bool stop_run_when(const std::function<bool()>& ready) {
        bool pressed = false;
        auto* timer = new QTimer(&window());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [&] {
            if (pressed || !ready()) return;
            pressed = true;
            QTest::mouseClick(window().startknopf(), Qt::LeftButton);
        });
        timer->start();
        QTest::mouseClick(window().startknopf(), Qt::LeftButton);
        delete timer;
        return pressed;
    }

    size_t count_in_log(const std::string& text) const {
        const std::string log = log_box();
        size_t count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
        return count;
    }
};

TEST_F(Interrupted, SigtermDuringARunStopsItAndTheWindowClosesAfterIt) {
    QTimer* timer = once_during_run(&window(), 2, [] { std::raise(SIGTERM); });
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    delete timer;
    ASSERT_TRUE(wait_until([&] { return !window().isVisible(); }));
    EXPECT_TRUE(fensterlauf_unterbrochen());
    // The run stopped as at the stop button: it says so, and leaves no
    // temporary file of a page it was writing.
    EXPECT_EQ(log_box().rfind(inq("Erzeugung", "InfLogStopped"), 0), 0u) << log_box();
    for (const std::string& file : files_below(out))
        EXPECT_EQ(fs::path(file).filename().string().rfind(".galvora-", 0), std::string::npos) << file;
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

TEST_F(Interrupted, SigtermBetweenRunsClosesTheOptionsOpenAndTheWindowAsTheirCloseBoxesDo) {
    // Nothing changed in the options: they close, then the window, unasked.
    bool open = false;
    through_options_menu([&](OptionenDialog& view) {
        open = true;
        std::raise(SIGTERM);
        EXPECT_TRUE(wait_until([&] { return !view.isVisible(); }, std::chrono::minutes(2)))
            << "the options stayed open";
    });
    ASSERT_TRUE(open);
    ASSERT_TRUE(wait_until([&] { return !window().isVisible(); }, std::chrono::minutes(2)))
        << "the window stayed open";
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
    EXPECT_EQ(registry_lesen("LastSession", "startpath", ""), base.string());
    EXPECT_FALSE(fensterlauf_unterbrochen());
}

TEST_F(Interrupted, SigtermBetweenRunsAsksAboutTheChangesOpenInTheOptionsAsTheirCloseBoxDoes) {
    const std::string saved = read_file(profile_file());
    bool asked = false;
    through_options_menu([&](OptionenDialog& view) {
        click_tree_node(view, kBoxHtml);
        auto* folder = qobject_cast<QLineEdit*>(page_widget(view, PageSlot::CHTML1, "htmlpath_base"));
        ASSERT_NE(folder, nullptr);
        QTest::mouseClick(folder, Qt::LeftButton);
        folder->selectAll();
        QTest::keyClicks(folder, "galerie");
        // No to the question about the change keeps the options open, and
        // the window with them.
        messages.answer = ID_NO;
        std::raise(SIGTERM);
        ASSERT_TRUE(wait_until([&] { return !messages.boxes.empty(); }, std::chrono::minutes(2)));
        QApplication::processEvents();
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_NE(messages.boxes[0].text.find(kProfile), std::string::npos) << messages.boxes[0].text;
        EXPECT_TRUE(view.isVisible());
        EXPECT_TRUE(window().isVisible());
        // Yes at the next interrupt lets the change go: the options close.
        messages.answer = ID_YES;
        std::raise(SIGTERM);
        asked = wait_until([&] { return !view.isVisible(); }, std::chrono::minutes(2));
    });
    ASSERT_TRUE(asked) << "the options stayed open";
    // Then the window, as its close box closes it: nothing more is asked,
    // the profile is as it was saved, the session stored.
    ASSERT_TRUE(wait_until([&] { return !window().isVisible(); }, std::chrono::minutes(2)))
        << "the window stayed open";
    EXPECT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(read_file(profile_file()), saved);
    EXPECT_EQ(registry_lesen("LastSession", "startpath", ""), base.string());
    EXPECT_FALSE(fensterlauf_unterbrochen());
}

TEST_F(Interrupted, TheStopButtonWhileTheOracleChoosesSaysOnceThatTheRunStopped) {
    // The oracle never ends over the first picture of a run's scan. (It
    // also runs while the tree is built, where no record is begun: it
    // writes no marker then and does not find one.) The run before makes
    // the folder the marker goes into.
    const fs::path marker = out / "html" / "oracle-began.txt";
    QTest::mouseClick(window().startknopf(), Qt::LeftButton);
    ASSERT_TRUE(fs::exists(out / "html")) << log_box();
    stop();
    write_profile("IMAGE_ORACLE=write(\"" + marker.string() + "\", \"x\"); if (exist(\"" + marker.string() +
                  "\")) while (!exist(\"" + (base / "never").string() + "\")) x = 1; return @TRUE;\r\n");
    ASSERT_EQ(start(), kExitDone);
    fs::remove(marker);
    ASSERT_TRUE(stop_run_when([&] { return fs::exists(marker); }));
    EXPECT_FALSE(model().RunInProgress);
    // Eight pictures: the oracle cut short is named once, the stop said once.
    EXPECT_EQ(count_in_log("ZantoScript _oracle: "), 1u) << log_box();
    EXPECT_EQ(count_in_log(inq("Erzeugung", "InfLogStopped")), 1u) << log_box();
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

TEST_F(Interrupted, TheStopButtonEndsTheWaitForAMetafilesReaderAtOnce) {
    // A drawing on which the metafile library never returns, among the
    // photos: once its reader runs, the stop button ends the run, long
    // before the reader's processor time is used up; the picture is named
    // nowhere, for nothing is wrong with it that the run found out.
    stop();
    fs::copy_file(fs::path(GALVORA_SOURCE_DIR) / "tests/image/owncodecs/regressions/libwmf/endless-bitmap.wmf",
                  base / "beta" / "drawing.wmf");
    write_profile("EMF=1\r\n");
    ASSERT_EQ(start(), kExitDone);
    ASSERT_TRUE(stop_run_when([] { return test::metafile_reader_running(); }));
    EXPECT_FALSE(model().RunInProgress);
    EXPECT_EQ(log_box().rfind(inq("Erzeugung", "InfLogStopped"), 0), 0u) << log_box();
    EXPECT_EQ(log_box().find("drawing.wmf"), std::string::npos) << log_box();
    EXPECT_FALSE(test::metafile_reader_running());
    for (const test::ShownBox& box : messages.boxes) ADD_FAILURE() << "message: " << box.text;
}

}  // namespace
}  // namespace galvora::testing
