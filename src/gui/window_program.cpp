#include "gui/window_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string_view>
#include <vector>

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
#include "platform/display.h"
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

namespace {

// The toolkit's words while the window platform is tried are held: where no
// display can be reached, the program says so in its own words alone.
std::mutex toolkit_words_lock;
std::optional<std::vector<std::string>> held_toolkit_words;

void toolkit_words_out(const std::string& line) {
    terminal_schreiben(std::cerr, line + "\n");
    std::cerr.flush();
}

// The program's command line and the display the environment names, while
// the window platform is tried.
std::vector<char*> started_with;
std::string display_tried;

// A platform that cannot reach its display may end the program with a fatal
// word instead of giving way to the next one (one for the console's
// graphics without access to them): the program starts itself anew, telling
// the new start which display could not be reached, so that it runs as
// without one. Returns only where that fails.
void start_anew_without_display() {
    if (started_with.empty() || display_tried.empty()) return;
    ::setenv(kUnreachedDisplayVariable, display_tried.c_str(), 1);
    ::execv("/proc/self/exe", started_with.data());
    ::unsetenv(kUnreachedDisplayVariable);
}

// The window platforms the toolkit tries, in its order: those the command
// line (-platform) or QT_QPA_PLATFORM names, else Wayland where the session
// is one, and X11.
std::string asked_platforms(int argc, char** argv) {
    std::string asked;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "-platform" || word == "--platform") asked = argv[i + 1];
    }
    if (!asked.empty()) return asked;
    if (const char* named = std::getenv("QT_QPA_PLATFORM"); named != nullptr && *named != '\0') return named;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland =
        std::getenv("WAYLAND_DISPLAY") != nullptr || (session != nullptr && std::string_view(session) == "wayland");
    return wayland ? "wayland;xcb" : "xcb";
}

// Whether the list of platforms ("wayland;xcb", each perhaps with its
// arguments after a ":") names `platform`.
bool names_platform(const std::string& list, std::string_view platform) {
    size_t from = 0;
    while (from <= list.size()) {
        const size_t end = std::min(list.find(';', from), list.size());
        std::string name = list.substr(from, std::min(list.find(':', from), end) - from);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == platform) return true;
        from = end + 1;
    }
    return false;
}

}  // namespace

void prepare_toolkit() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    // The toolkit's own warnings may quote a name (a font family of a
    // profile, a platform the environment asked for): they reach stderr as
    // the program's other texts do, with their control characters escaped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        const std::string line = qFormatLogMessage(type, context, message).toStdString();
        {
            std::lock_guard<std::mutex> lock(toolkit_words_lock);
            if (held_toolkit_words && type != QtFatalMsg) {
                held_toolkit_words->push_back(line);
                return;
            }
            if (held_toolkit_words) start_anew_without_display();
            // The toolkit ends the program after a fatal word: what it said
            // before goes out with it.
            if (held_toolkit_words) {
                for (const std::string& held : *held_toolkit_words) toolkit_words_out(held);
                held_toolkit_words.reset();
            }
        }
        toolkit_words_out(line);
    });
}

std::optional<int> fensterprogramm_ausfuehren(int argc, char** argv) {
    prepare_toolkit();
    // The platforms asked for, and after them the one that needs no display:
    // the toolkit takes it only where none of those could reach theirs, and
    // the program knows by it that there is no display to show a window on.
    const std::string asked = asked_platforms(argc, argv);
    const bool fallback = !names_platform(asked, "offscreen");
    std::string platform_switch = "-platform";
    std::string platforms = asked + ";offscreen";
    std::vector<char*> arguments(argv, argv + argc);
    if (fallback) {
        arguments.push_back(platform_switch.data());
        arguments.push_back(platforms.data());
    }
    arguments.push_back(nullptr);
    int qt_argc = static_cast<int>(arguments.size()) - 1;
    {
        std::lock_guard<std::mutex> lock(toolkit_words_lock);
        held_toolkit_words.emplace();
        started_with.assign(argv, argv + argc);
        started_with.push_back(nullptr);
        display_tried = genannter_bildschirm();
    }
    QApplication application(qt_argc, arguments.data());
    std::vector<std::string> words;
    {
        std::lock_guard<std::mutex> lock(toolkit_words_lock);
        if (held_toolkit_words) words = std::move(*held_toolkit_words);
        held_toolkit_words.reset();
        // A platform that found no screen has reached no display either; it
        // may hold what it took on its way (the console's input devices), so
        // the program starts anew without it.
        if (QGuiApplication::primaryScreen() == nullptr) start_anew_without_display();
        started_with.clear();
    }
    if ((fallback && QGuiApplication::platformName() == QLatin1String("offscreen")) ||
        QGuiApplication::primaryScreen() == nullptr) {
        bildschirm_unerreichbar();
        return std::nullopt;
    }
    for (const std::string& line : words) toolkit_words_out(line);
    QApplication::setApplicationName(QString::fromStdString(product_name()));
    QtUiPort messages;
    QtDialogPort dialogs;
    set_ui_port(&messages);
    set_dialog_port(&dialogs);
    int status = kExitDone;
    {
        WindowProgram program;
        program.unterbrechungen_annehmen();
        status = Main(qt_argc, arguments.data(), &program);
    }
    set_dialog_port(nullptr);
    set_ui_port(nullptr);
    return status;
}

}  // namespace galvora::gui
