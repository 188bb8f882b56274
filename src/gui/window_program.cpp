#include "gui/window_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <iostream>

#include "app/help.h"
#include "app/interrupts.h"
#include "app/main_window.h"
#include "foundation/language.h"
#include "foundation/program_info.h"
#include "generation/browser_launch.h"
#include "generation/run_port.h"
#include "gui/about_box_view.h"
#include "gui/accessible_roles.h"
#include "gui/main_window.h"
#include "gui/options/options_dialog_view.h"
#include "gui/program_icon.h"
#include "gui/qt_dialog_port.h"
#include "gui/qt_translations.h"
#include "gui/qt_ui_port.h"
#include "gui/window_run_port.h"
#include "gui/window_thread.h"
#include "options/hand_off.h"
#include "options/options_dialog.h"
#include "options/page_services.h"
#include "platform/dialog_port.h"
#include "platform/launcher.h"
#include "platform/terminal_text.h"
#include "platform/ui_port.h"
#include "profile/profile_hooks.h"

namespace galvora::gui {

WindowProgram::WindowProgram() {
    // Every window shows the program's icon, and the desktop matches them to
    // the launcher entry.
    programm_symbol_setzen();
    // A screen reader hears the program's own kinds of controls as what they are.
    rollen_anmelden();
    // Every profile applied fills the options dialog's pages, which set the
    // run state from it, as in the program without windows.
    optionen_anmelden();
    window_hooks().make_options_dialog = [](QWidget* owner) -> QDialog* { return optionen_ansicht_erzeugen(owner); };
    window_hooks().unload_options_dialog = [] {
        optionen_groesse_speichern();
        optionen_ansicht_freigeben();
        optionen_freigeben();
    };
    window_hooks().show_about_box = [](QWidget* owner) { zeige_infobox(owner); };
    // F1 in the options dialog opens the help page of the page shown.
    set_options_help_opener([](int context) { HtmlHelpContext(context); });
    // A language chosen in the options reaches the main window at once.
    page_services().main_window_language = [] { startdialog_sprache(startdialog()); };
    // Qt's own dialogs and buttons speak every language that becomes current.
    set_toolkit_language_hook([](const std::string& id) { qt_texte_sprache(id); });
    if (const ZNLanguage* language = aktuelle_sprache()) qt_texte_sprache(language->SprachID());
    // A browser that fails after it started is heard of on another thread;
    // the message is shown on the window's.
    set_launch_failure_reporter([](const std::string& target) {
        if (QCoreApplication::instance() != nullptr) later_on_window_thread([target] { seite_nicht_geoeffnet(target); });
    });
}

WindowProgram::~WindowProgram() {
    if (interrupts_ != nullptr) {
        unterbrechung_freigeben();
        interrupt_waits_.reset();
        interrupts_.reset();
        ::close(wake_[0]);
        ::close(wake_[1]);
    }
    if (window_ != nullptr) {
        port_installed_.reset();
        if (startdialog().ansicht == window_.get()) startdialog().ansicht = nullptr;
        window_.reset();
    }
    set_launch_failure_reporter(nullptr);
    set_toolkit_language_hook(nullptr);
    qt_texte_sprache("");
    window_hooks() = WindowHooks{};
    set_options_help_opener(nullptr);
    page_services().main_window_language = page_service_stand_ins().main_window_language;
    profile_hooks().options_dialog_reload = nullptr;
}

void WindowProgram::startdialog_zeigen(CommandArguments* arguments) {
    // A new window starts from a new state.
    startdialog() = Startdialog{};
    port_installed_.reset();
    window_ = std::make_unique<MainWindow>(startdialog());
    startdialog().ansicht = window_.get();
    port_installed_.emplace(window_->run_port());
    startdialog_laden(arguments);
}

void WindowProgram::unterbrechungen_annehmen() {
    if (interrupts_ != nullptr || ::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // The handler only counts and writes a byte; what an interrupt does is
    // done here, on the window's thread, when it next looks at its events
    // (during a run too, and while a message box waits).
    interrupts_ = std::make_unique<QSocketNotifier>(wake_[0], QSocketNotifier::Read);
    interrupt_waits_ = std::make_unique<QTimer>();
    interrupt_waits_->setInterval(100);
    QObject::connect(interrupts_.get(), &QSocketNotifier::activated, [this] {
        char bytes[64];
        while (::read(wake_[0], bytes, sizeof bytes) > 0) {
        }
        unterbrechung_ausfuehren();
    });
    QObject::connect(interrupt_waits_.get(), &QTimer::timeout, [this] { unterbrechung_ausfuehren(); });
    fensterunterbrechung_abfangen(wake_[1]);
}

// Between runs the options the user has open close as their close box
// closes them (Cancel, which asks about the changes made there), then the
// window as its close box does; an answer that keeps the options open
// keeps the window too. A question or a small dialog of the user's (a
// profile's name, the save question of a close) is finished first: a close
// under it would take it away from under its user. A run stops at once,
// whatever is open.
void WindowProgram::unterbrechung_ausfuehren() {
    if (window_ == nullptr) return;
    if (!startdialog().RunInProgress) {
        OptionenDialog* options = optionen_ansicht();
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal == options) {
            interrupt_waits_->stop();
            options->close();
            if (options->isVisible()) return;
        }
        // The window closes once the options' own loop has ended.
        if (QApplication::activeModalWidget() != nullptr || window_->optionen_offen()) {
            interrupt_waits_->start();
            return;
        }
    }
    interrupt_waits_->stop();
    fenster_unterbrechen(startdialog());
}

bool WindowProgram::startdialog_schliessen() { return window_ == nullptr || window_->close(); }

int WindowProgram::ereignisse_verarbeiten() {
    if (window_ == nullptr || !window_->isVisible()) return kExitDone;
    QApplication::setQuitOnLastWindowClosed(true);
    return QApplication::exec();
}

void prepare_toolkit() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    // The toolkit's own warnings may quote a name (a font family of a
    // profile, a platform the environment asked for): they reach stderr as
    // the program's other texts do, with their control characters escaped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        terminal_schreiben(std::cerr, qFormatLogMessage(type, context, message).toStdString() + "\n");
        std::cerr.flush();
    });
}

int fensterprogramm_ausfuehren(int argc, char** argv) {
    prepare_toolkit();
    int qt_argc = argc;
    QApplication application(qt_argc, argv);
    QApplication::setApplicationName(QString::fromStdString(product_name()));
    QtUiPort messages;
    QtDialogPort dialogs;
    set_ui_port(&messages);
    set_dialog_port(&dialogs);
    int status = kExitDone;
    {
        WindowProgram program;
        program.unterbrechungen_annehmen();
        status = Main(qt_argc, argv, &program);
    }
    set_dialog_port(nullptr);
    set_ui_port(nullptr);
    return status;
}

}  // namespace galvora::gui
