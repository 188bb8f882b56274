// Where a message box of the window program opens: the box a start shows
// (a profile whose picture oracle does not compile makes the start show
// "ZantoScript Compiler" while it reads the base folder's tree) opens where
// the same box opens later, at Start: centred over the main window, its
// title bar on the screen, at every start, also where the desktop is slow
// to frame the main window. The x_server run of this test has a real X
// server under a window manager, which frames and places a window only once
// it is shown; there the places are the ones the X server has, which the
// user sees, and every other start holds the window manager for a moment
// while the program starts, as a busy desktop's is.
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <sys/types.h>

#include "gui/qt_ui_port.h"
#include "gui/window_input.h"
#include "gui/window_test_support.h"
#include "platform/ui_port.h"

namespace galvora::testing {
namespace {

constexpr const char* kCompilerTitle = "ZantoScript Compiler";

bool on_x_server() { return QGuiApplication::platformName() == "xcb"; }

// Where a window's inside stands on the screen; on an X server as the
// server has it (xwininfo asks it).
QRect on_screen(const QWidget& window) {
    if (!on_x_server()) return QRect(window.mapToGlobal(QPoint(0, 0)), window.size());
    QProcess info;
    info.start("xwininfo", {"-id", QString::number(window.winId())});
    EXPECT_TRUE(info.waitForFinished(-1));
    const QString told = QString::fromLocal8Bit(info.readAllStandardOutput());
    auto number = [&](const char* label) {
        const QRegularExpressionMatch found = QRegularExpression(QString(label) + R"(:\s*(-?\d+))").match(told);
        EXPECT_TRUE(found.hasMatch()) << label << " in: " << told.toStdString();
        return found.captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

// Under a window manager a window is framed and placed a moment after it
// is shown; it is drawn once it stands there.
void wait_until_placed(QWidget& window) {
    if (!on_x_server()) return;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QWindow* handle = window.windowHandle();
            return handle != nullptr && handle->isExposed() && handle->frameGeometry().width() > window.width();
        },
        60000))
        << window.windowTitle().toStdString();
}

// The window manager of the x_server run (with-window-manager.sh names it),
// held from now on until a moment after the event loop next runs, and at
// the latest until this ends.
class HeldWindowManager {
public:
    HeldWindowManager() {
        const char* named = std::getenv("WINDOW_MANAGER_PID");
        if (!on_x_server() || named == nullptr || std::atoi(named) <= 0) return;
        if (::kill(static_cast<pid_t>(std::atoi(named)), SIGSTOP) != 0) return;
        held_ = static_cast<pid_t>(std::atoi(named));
        release_.setSingleShot(true);
        QObject::connect(&release_, &QTimer::timeout, [this] { release(); });
        release_.start(300);
    }
    ~HeldWindowManager() { release(); }
    HeldWindowManager(const HeldWindowManager&) = delete;
    HeldWindowManager& operator=(const HeldWindowManager&) = delete;

private:
    void release() {
        if (held_ > 0) ::kill(held_, SIGCONT);
        held_ = 0;
    }
    pid_t held_ = 0;
    QTimer release_;
};

// What the user saw of one box.
struct BoxSeen {
    QString title;
    QRect place;
};

class MessageBoxPlace : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        make_base();
        // The oracle is compiled before the tree is read: the start shows its error.
        write_profile("IMAGE_ORACLE=return (;\r\n");
        registry_schreiben("LastSession", "startpath", base.string());
        set_ui_port(&boxes);
    }
    void TearDown() override {
        set_ui_port(&messages);
        WindowTest::TearDown();
    }

    // Runs `act` and answers the first message box it shows by a click on
    // its button, once the box stands where the window system put it.
    static std::optional<BoxSeen> answer_box(const std::function<void()>& act) {
        std::optional<BoxSeen> seen;
        when_modal<QMessageBox>(
            [&](QMessageBox* box) {
                wait_until_placed(*box);
                seen = BoxSeen{box->windowTitle(), on_screen(*box)};
                click_through_window(box->buttons().front());
            },
            act);
        return seen;
    }

    gui::QtUiPort boxes;
};

TEST_F(MessageBoxPlace, TheBoxOfAStartOpensWhereTheSameBoxOpensLaterOverTheMainWindow) {
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE("start " + std::to_string(round));
        stop();
        int status = -1;
        std::optional<HeldWindowManager> held;
        if (round % 2 == 0) held.emplace();
        const std::optional<BoxSeen> first = answer_box([&] { status = start(); });
        held.reset();
        ASSERT_EQ(status, kExitDone);
        ASSERT_TRUE(first.has_value()) << "the start showed no message";
        EXPECT_EQ(first->title, kCompilerTitle);

        wait_until_placed(window());
        const QRect main = on_screen(window());
        const QRect area = window().screen()->availableGeometry();
        const int title_bar = window().windowHandle()->frameMargins().top();
        EXPECT_TRUE(area.contains(first->place.adjusted(0, -title_bar, 0, 0))) << "the title bar off the screen";
        EXPECT_TRUE(main.contains(first->place));
        EXPECT_LE(std::abs(first->place.center().x() - main.center().x()), 1);

        // Start compiles the oracle again: the same box, in the same place.
        const std::optional<BoxSeen> later = answer_box([&] { click_through_window(window().startknopf()); });
        ASSERT_TRUE(later.has_value()) << "Start showed no message";
        EXPECT_EQ(later->title, kCompilerTitle);
        EXPECT_EQ(first->place, later->place);
    }
}

}  // namespace
}  // namespace galvora::testing
