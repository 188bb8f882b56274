// The window tests need one QApplication for the whole process; it is made
// here, before GoogleTest runs any test. The offscreen platform lets them run
// without a display server. A guard ends a test that would not end
// (test_guard.h).
//
// `--screen=WIDTHxHEIGHT[,fontdpi=N][,scale=F][,unscaled]` gives the
// offscreen platform one screen of that size and sets the desktop's font
// resolution (QT_FONT_DPI) or scale factor (QT_SCALE_FACTOR) before Qt
// starts: the tests then run on a laptop's screen at a larger desktop font
// or scaled. With `unscaled` Qt does not scale a larger font resolution into
// a scale factor: the windows are drawn at that resolution itself.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "gui/test_guard.h"
#include "gui/accessible_roles.h"
#include "gui/window_program.h"

// fontconfig keeps a little of its parsed configuration to the end of the
// process; the text stamps of the option pages' previews load it. On an X
// server, Qt's link to the desktop's message bus keeps a buffer of libdbus.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

namespace galvora::testing {

namespace {

bool given_up = false;

// Closes the popup and modal windows open, the top one first.
void close_open_windows() {
    for (int i = 0; i < 100; ++i) {
        QWidget* open = QApplication::activePopupWidget();
        if (open == nullptr) open = QApplication::activeModalWidget();
        if (open == nullptr) return;
        if (auto* dialog = qobject_cast<QDialog*>(open)) dialog->reject();
        // Hidden, a dialog's own event loop ends as well.
        if (open->isVisible()) open->hide();
    }
}

// Watches each test from its start to its end.
class TestGuard : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        given_up = false;
        timer_ = std::make_unique<QTimer>();
        timer_->setInterval(kTestGuardMinutes * 60 * 1000);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] {
            if (!given_up) {
                given_up = true;
                ADD_FAILURE() << "the test was still going after " << kTestGuardMinutes
                              << " minutes; the windows open are closed";
                timer_->setInterval(1000);
            }
            close_open_windows();
        });
        timer_->start();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { timer_.reset(); }

private:
    std::unique_ptr<QTimer> timer_;
};

}  // namespace

bool test_given_up() { return given_up; }

bool wait_until(const std::function<bool()>& done) {
    while (!done()) {
        if (given_up) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    bool passed = false;
    QTimer limit_timer;
    limit_timer.setSingleShot(true);
    QObject::connect(&limit_timer, &QTimer::timeout, [&] { passed = true; });
    limit_timer.start(limit);
    while (!done()) {
        if (given_up || passed) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace galvora::testing

namespace {

// Sets up the screen an argument `--screen=...` asks for; the path of the
// platform's screen description, or empty.
std::string screen_from(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* prefix = "--screen=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0) continue;
        const QStringList parts = QString(argv[i] + std::strlen(prefix)).split(',');
        const QStringList size = parts.front().split('x');
        if (size.size() != 2) return {};
        for (const QString& part : parts.mid(1)) {
            if (part.startsWith("fontdpi=")) setenv("QT_FONT_DPI", part.mid(8).toUtf8().constData(), 1);
            if (part.startsWith("scale=")) setenv("QT_SCALE_FACTOR", part.mid(6).toUtf8().constData(), 1);
            if (part == "unscaled") setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
        }
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        const QString path = QDir(runtime != nullptr ? runtime : QDir::tempPath())
                                 .filePath(QString("gui-tests-screen-%1.json").arg(QString::number(getpid())));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(QString(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": %1, "height": %2,)"
                           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(size[0], size[1])
                       .toUtf8());
        return path.toStdString();
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string screen = screen_from(argc, argv);
    if (!screen.empty()) {
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).c_str(), 1);
    } else if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int status = 0;
    {
        // As the window program makes its application.
        galvora::gui::prepare_toolkit();
        QApplication application(argc, argv);
        // A screen reader is told what the window program tells it, also in
        // the tests that open a window without starting the program.
        galvora::gui::rollen_anmelden();
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new galvora::testing::TestGuard);
        status = RUN_ALL_TESTS();
    }
    if (!screen.empty()) QFile::remove(QString::fromStdString(screen));
    return status;
}
