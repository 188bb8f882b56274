#include "app/startup.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <memory>
#include <optional>

#include "app/batch_mode.h"
#include "app/component_test.h"
#include "app/environment_report.h"
#include "app/headless_runner.h"
#include "app/interrupts.h"
#include "app/main_window.h"
#include "app/main_window_view.h"
#include "app/run_start.h"
#include "app/syntax_colors.h"
#include "app/terminal_help.h"
#include "foundation/command_arguments.h"
#include "foundation/language.h"
#include "foundation/log.h"
#include "foundation/messages.h"
#include "foundation/registry.h"
#include "foundation/stop_check.h"
#include "generation/file_start.h"
#include "generation/run_completion.h"
#include "generation/run_port.h"
#include "generation/run_state.h"
#include "generation/program_hooks.h"
#include "platform/terminal_text.h"
#include "platform/ui_port.h"
#include "script/machine.h"

namespace galvora {

int lauf_exit_status(const Laufergebnis& run) {
    // A picture left out and one on its pages that no browser shows are
    // both pictures the gallery does not show.
    const bool pictures = run.FehlerhafteBilder > 0 || run.UngezeigteBilder > 0;
    if (run.Schreibfehler > 0 || run.Papierkorbfehler > 0) return kExitRunFailed;
    if (pictures && run.Skriptfehler > 0) return kExitPicturesAndScriptsFailed;
    if (run.Skriptfehler > 0) return kExitScriptsFailed;
    if (pictures) return kExitPicturesFailed;
    return kExitDone;
}

namespace {

// The last step of the start-up with a window: the window loads; a batch
// run follows at once and closes the program, unless a message or the user
// ended batch mode; then the window stays open with its Options locked.
int im_fenster(Fensterprogramm& fenster, std::unique_ptr<CommandArguments> arguments,
               std::optional<RegistryHold>& held) {
    // A failure inside the window's load leaves the window as far as it got;
    // the start-up goes on with it.
    try {
        fenster.startdialog_zeigen(arguments.release());
    } catch (const std::exception& e) {
        log_line(std::string("Startdialog LOAD ") + e.what());
    }
    if (held) startschreibungen_beenden(*held, !batch_kommandozeile_fehlerhaft);
    log_line("Initialization END");
    if (batchmodus) {
        aufbereitung_starten(startdialog());
        if (batchmodus) {
            const int status = lauf_exit_status(laufergebnis());
            if (fenster.startdialog_schliessen()) return status;
            fenster.ereignisse_verarbeiten();
            return status;
        }
        batch_unterbrochen = true;
    }
    if (batch_unterbrochen) {
        Startdialog& window = startdialog();
        window.optionen_gesperrt = true;
        if (window.ansicht != nullptr) window.ansicht->aktualisieren();
    }
    const int status = fenster.ereignisse_verarbeiten();
    // A batch run that a message ended has not made its gallery.
    if (!batch_unterbrochen) return status;
    return batch_kommandozeile_fehlerhaft ? kExitFaultyCommandLine : kExitRunFailed;
}

// An interrupted run says so on stderr and in the log.
void unterbrochen_melden() {
    terminal_schreiben(std::cerr, "galvora: " + inq("Erzeugung", "InfRunInterrupted") + "\n");
    log_line(inq("Erzeugung", "InfRunInterrupted"));
}

// Why the system could not make the log.
std::string log_systemfehler(int error) {
    switch (error) {
        case ENOENT: return inq("Msg", "ReasonLogFolderMissing");
        case ENOTDIR: return inq("Msg", "ReasonLogPathNoFolder");
        case ENAMETOOLONG: return inq("Msg", "ReasonLogNameTooLong");
        case ELOOP: return inq("Msg", "ReasonLogTooManyLinks");
        default: return schreibgrund(error);
    }
}

// Shows why the log was not made, naming the file tried.
void log_verweigern(const LogClass& log) {
    const char* key = nullptr;
    switch (log.Refused()) {
        // A log switch naming the key list or the shell's start file would
        // overwrite it with text ...
        case LogClass::Refusal::hidden: key = "ErrLogfileHidden"; break;
        // ... and one naming a photo would replace it.
        case LogClass::Refusal::not_a_log: key = "ErrLogfileNotALog"; break;
        case LogClass::Refusal::link: key = "ErrLogfileLink"; break;
        case LogClass::Refusal::not_a_file: key = "ErrLogfileNotAFile"; break;
        case LogClass::Refusal::second_name: key = "ErrLogfileSecondName"; break;
        case LogClass::Refusal::none: break;
    }
    if (key != nullptr) {
        meldung(program_title(), MB_ICON_STOP, key, {log.LogFile()});
    } else {
        meldung(program_title(), MB_ICON_STOP, "ErrLogfileCreate", {log.LogFile(), log_systemfehler(log.Error())});
    }
}

// A start refused before its log speaks the user's language: the one they
// chose, at a first start the locale's. A refused start stores nothing, not
// even the language of a first start.
void sprache_der_absage_waehlen() {
    RegistryHold nothing_stored;
    sprachdateien_laden();
    sprache_waehlen(sprache_beim_start());
}

}  // namespace

int Main(int argc, const char* const* argv, Fensterprogramm* fenster, const std::string& bildschirm_ausser_reichweite) {
    // Without windows every message goes to stderr and, once it exists, into the log.
    headless_ui_port().set_line_sink([](std::string_view line) { log_line(line); });

    auto arguments = std::make_unique<CommandArguments>();
    arguments->CommandLine(join_command_line(argc, argv));
    if (arguments->Error()) {
        sprache_der_absage_waehlen();
        meldung(program_title(), MB_ICON_STOP, "ErrCommandLineWord", {arguments->FaultyWord()});
        return kExitFaultyCommandLine;
    }

    if (auto logfile = arguments->Argument("Logfile")) {
        arguments->remove("Logfile");
        auto log = std::make_unique<LogClass>();
        if (!log->CreateLogfile(*logfile)) {
            // The messages name the file tried, as the program chose it: a
            // name without a leading "/" lies beside the program or in the
            // user's state folder, not in the current folder.
            sprache_der_absage_waehlen();
            log_verweigern(*log);
            return kExitFaultyCommandLine;
        }
        // Where the log went, which a name without a folder does not tell.
        terminal_schreiben(std::cerr, "galvora: Log: " + einzeilig_maskiert(log->LogFile()) + "\n");
        set_global_log(std::move(log));
        log_line("Initialization START");
    }
    if (fenster == nullptr && arguments->count() == 0 && !bildschirm_ausser_reichweite.empty()) {
        // The window program where the display named cannot be reached (an
        // X server gone since its DISPLAY was set): said in the user's
        // language, naming the display, with what runs without one.
        sprache_der_absage_waehlen();
        meldung(program_title(), MB_ICON_STOP, "ErrDisplayOutOfReach", {bildschirm_ausser_reichweite});
        log_line("Initialization END");
        return kExitFaultyCommandLine;
    }
    if (fenster == nullptr && arguments->count() == 0) {
        // Without a display there is no window to open, and without batch
        // switches there is no run: say how the program is used. No language
        // is loaded yet, so the words are in both.
        const std::string german = "galvora: kein Bildschirm für das Fenster und keine Batch-Schalter für einen Lauf";
        const std::string english = "galvora: no display for the window and no batch switches for a run";
        log_line(german);
        log_line(english);
        log_line("Initialization END");
        terminal_schreiben(std::cerr, german + "\n" + english + "\n\n" + usage_text());
        return kExitFaultyCommandLine;
    }
    // A batch start writes no settings (not even the language of a first
    // start) until its command line is judged: a refused one writes nothing
    // but the log.
    std::optional<RegistryHold> held;
    if (arguments->count() > 0) held.emplace();
    umgebung_protokollieren();

    sprachdateien_laden();
    sprache_waehlen(sprache_beim_start());

    batchmodus = false;
    batch_unterbrochen = false;
    erzeugung_anmelden();
    seitenerzeugung_anmelden();
    profilzustand_anmelden();

    if (!startbedingungen_pruefen()) return kExitComponentMissing;
    syntaxfarben_lesen();

    // A stop (an interrupt, the window's stop button) also stops a script
    // that is running (an endless template): the run then ends at its next
    // test instead of finishing the script.
    maschine().grenzen().abbruch_pruefen = [] {
        if (!stop_requested()) return false;
        CancelRequested = true;
        return true;
    };
    if (fenster != nullptr) {
        fensterstopp_einrichten();
        const int status = im_fenster(*fenster, std::move(arguments), held);
        // A run an interrupt stopped ends as interrupted, as without a display.
        if (!fensterlauf_unterbrochen()) return status;
        unterbrochen_melden();
        return kExitRunFailed;
    }

    unterbrechung_abfangen();
    HeadlessRunPort port(std::cerr, ::isatty(STDERR_FILENO) == 1);
    const RunPortScope port_installed(port);

    startdialog_laden(arguments.release());
    if (held) startschreibungen_beenden(*held, !batch_kommandozeile_fehlerhaft);
    log_line("Initialization END");
    if (batchmodus) {
        aufbereitung_starten(startdialog());
        // An interrupt ends the run as failed, also one that came after the
        // last picture (during the index or frame page).
        if (unterbrechung_empfangen()) {
            unterbrochen_melden();
            return kExitRunFailed;
        }
        // No browser opens without a display; the page it would show goes to
        // stdout. Its name is the profile's and the picture tree's: a control
        // character in it, a line break too, shows escaped, so the path is
        // the whole last line; an ordinary path stands as it is (scripts take
        // it as it is).
        if (!laufergebnis().Browserseite.empty()) {
            terminal_schreiben(std::cout, einzeilig_maskiert(laufergebnis().Browserseite) + "\n");
            std::cout.flush();
        }
        if (batchmodus) {
            startdialog_schliessen();
            return lauf_exit_status(laufergebnis());
        }
        batch_unterbrochen = true;
    }
    // A message ended batch mode: on a machine without windows there is no
    // one to leave the window open for, so the run counts as failed.
    return batch_kommandozeile_fehlerhaft ? kExitFaultyCommandLine : kExitRunFailed;
}

}  // namespace galvora
