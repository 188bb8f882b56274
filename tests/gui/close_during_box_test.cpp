// The main window closed while a run's message box waits for an answer (a
// damaged photo's question): the close stops the run and closes the window,
// as a close during a run does, whether it comes from the window manager
// or from Exit in the menu; the box does not wait for an answer. The
// x_server run closes the window through a real window manager (Openbox,
// asked by wmctrl as a desktop's close button asks it). A close that leaves
// the box or the window open fails the test within a bounded wait.
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include "foundation/language.h"
#include "gui/qt_ui_port.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "platform/ui_port.h"

namespace galvora::testing {
namespace {

bool on_x_server() { return QGuiApplication::platformName() == "xcb"; }

// How long a close may take before the test counts it as one that never
// comes: far more than any machine takes.
constexpr std::chrono::minutes kNeverClosed{2};

// The window manager's close of a window, as its close button gives it.
void closed_by_window_manager(QWidget& window) {
    EXPECT_EQ(QProcess::execute("wmctrl", {"-i", "-c", QString::number(window.winId())}), 0);
}

class CloseDuringBox : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start_over_base();
        const fs::path broken = base / "beta" / "test3.jpg";
        fs::resize_file(broken, fs::file_size(broken) / 2);
        QTest::keyClick(window().baum(), Qt::Key_F5);
        set_ui_port(&boxes);
    }
    void TearDown() override {
        set_ui_port(&messages);
        WindowTest::TearDown();
    }

    // Starts a run and, once its question about the damaged photo stands,
    // closes the main window in the way given; true when the box was shown.
    bool close_while_asked(const std::function<void()>& close) {
        made_active_by_window_system(window());
        return with_modal_dialog(
            [&](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                ASSERT_NE(box, nullptr) << "no message box";
                EXPECT_EQ(box->text().toStdString().rfind("Image-Error", 0), 0u);
                const QPointer<QWidget> open(dialog);
                made_active_by_window_system(*dialog);
                close();
                // A close that does not answer the box leaves it open: the
                // test fails, and the box is closed for it.
                EXPECT_TRUE(wait_until([&] { return open == nullptr || !open->isVisible(); }, kNeverClosed))
                    << "the box still waits for an answer after the close";
            },
            [&] { click_through_window(window().startknopf()); });
    }

    // The pictures the run wrote into the output.
    std::vector<std::string> pictures_made() const {
        std::vector<std::string> made;
        for (const std::string& file : files_below(out))
            if (fs::path(file).extension() == ".jpg") made.push_back(file);
        return made;
    }

    gui::QtUiPort boxes;
};

TEST_F(CloseDuringBox, TheWindowManagersCloseStopsTheRunAndClosesTheWindow) {
    // Qt hands no platform's close of a window a box blocks to the window;
    // the program hears it on an X server, where its x_server run is.
    if (!on_x_server()) GTEST_SKIP() << "the window manager's close is tried on an X server (x_server run)";
    ASSERT_TRUE(close_while_asked([&] { closed_by_window_manager(window()); }));
    ASSERT_TRUE(wait_until([&] { return !window().isVisible(); }, kNeverClosed)) << "the window did not close";
    EXPECT_FALSE(model().RunInProgress);
    EXPECT_TRUE(pictures_made().empty()) << "the run went on after the close";
    EXPECT_EQ(log_box().rfind(inq("Erzeugung", "InfLogStopped"), 0), 0u) << log_box();
}

TEST_F(CloseDuringBox, ExitStopsTheRunAndClosesTheWindowWithoutWaitingForAnAnswer) {
    // A screen reader's press reaches Exit while the box is open, as the
    // menu's own key does once the box is gone.
    ASSERT_TRUE(close_while_asked([&] { window().menue_beenden()->trigger(); }));
    ASSERT_TRUE(wait_until([&] { return !window().isVisible(); }, kNeverClosed)) << "the window did not close";
    EXPECT_FALSE(model().RunInProgress);
    EXPECT_TRUE(pictures_made().empty()) << "the run went on after the close";
}

}  // namespace
}  // namespace galvora::testing
