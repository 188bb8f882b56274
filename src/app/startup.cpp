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
    if (run.Schreibfehler > 0 || run.Papierkorbfehler > 0) return kExitRunFailed;
    if (run.FehlerhafteBilder > 0 && run.Skriptfehler > 0) return kExitPicturesAndScriptsFailed;
    if (run.Skriptfehler > 0) return kExitScriptsFailed;
    if (run.FehlerhafteBilder > 0) return kExitPicturesFailed;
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

// Why the system could not make the log, in both languages' words (no
// language is loaded yet).
std::string log_systemfehler(int error) {
    switch (error) {
        case ENOENT: return "ihr Ordner existiert nicht%nUnable to create Logfile: its folder does not exist";
        case ENOTDIR: return "ein Teil ihres Pfads ist kein Ordner%nUnable to create Logfile: a part of its path is no folder";
        case EACCES:
        case EPERM: return "keine Berechtigung, dort zu schreiben%nUnable to create Logfile: no permission to write there";
        case EROFS: return "das Dateisystem ist schreibgeschützt%nUnable to create Logfile: the file system is read-only";
        case ENOSPC:
        case EDQUOT: return "kein Platz mehr auf dem Datenträger%nUnable to create Logfile: no space left on the disk";
        case ENAMETOOLONG: return "der Name ist zu lang%nUnable to create Logfile: the name is too long";
        case ELOOP:
            return "zu viele symbolische Links auf ihrem Pfad%nUnable to create Logfile: too many symbolic links on its path";
        default: {
            const std::string number = std::to_string(error);
            return "Systemfehler " + number + "%nUnable to create Logfile: system error " + number;
        }
    }
}

// The message of a log that was not made, with "%1" for the file tried.
std::string log_verweigert(const LogClass& log) {
    switch (log.Refused()) {
        // A log switch naming the key list or the shell's start file would
        // overwrite it with text.
        case LogClass::Refusal::hidden:
            return "LOG-Datei darf weder versteckt sein noch in einem versteckten Ordner liegen%n"
                   "The log file may be neither hidden nor in a hidden folder%n%n%1";
        // ... and one naming a photo would replace it.
        case LogClass::Refusal::not_a_log:
            return "LOG-Datei würde eine Datei ersetzen, die kein Log von Galvora ist%n"
                   "The log file would replace a file that is no log of Galvora's%n%n%1";
        case LogClass::Refusal::link:
            return "LOG-Datei ist ein symbolischer Link; ein Log wird nie durch einen Link geschrieben%n"
                   "The log file is a symbolic link; a log is never written through a link%n%n%1";
        case LogClass::Refusal::not_a_file:
            return "LOG-Datei ist keine gewöhnliche Datei, sondern ein Ordner, eine FIFO, ein Gerät oder ein Socket%n"
                   "The log file is not a regular file but a folder, a FIFO, a device or a socket%n%n%1";
        case LogClass::Refusal::second_name:
            return "LOG-Datei hat einen zweiten Namen (einen harten Link), der das Log ebenso zeigen würde%n"
                   "The log file has a second name (a hard link), which would show the log as well%n%n%1";
        case LogClass::Refusal::none: break;
    }
    return "LOG-Datei kann nicht erzeugt werden: " + log_systemfehler(log.Error()) + "%n%n%1";
}

}  // namespace

int Main(int argc, const char* const* argv, Fensterprogramm* fenster) {
    // Without windows every message goes to stderr and, once it exists, into the log.
    headless_ui_port().set_line_sink([](std::string_view line) { log_line(line); });

    auto arguments = std::make_unique<CommandArguments>();
    arguments->CommandLine(join_command_line(argc, argv));
    if (arguments->Error()) {
        // No language is loaded yet, so the text is fixed and bilingual.
        meldung_text(program_title(), MB_ICON_STOP, "Kommandozeile fehlerhaft%nError in Commandline%n%n%n%1",
                     {arguments->CommandLine()});
        return kExitFaultyCommandLine;
    }

    if (auto logfile = arguments->Argument("Logfile")) {
        arguments->remove("Logfile");
        auto log = std::make_unique<LogClass>();
        if (!log->CreateLogfile(*logfile)) {
            // The messages name the file tried, as the program chose it: a
            // name without a leading "/" lies beside the program or in the
            // user's state folder, not in the current folder.
            meldung_text(program_title(), MB_ICON_STOP, log_verweigert(*log), {log->LogFile()});
            return kExitFaultyCommandLine;
        }
        // Where the log went, which a name without a folder does not tell.
        terminal_schreiben(std::cerr, "galvora: Log: " + einzeilig_maskiert(log->LogFile()) + "\n");
        set_global_log(std::move(log));
        log_line("Initialization START");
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
        return im_fenster(*fenster, std::move(arguments), held);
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
            terminal_schreiben(std::cerr, "galvora: " + inq("Erzeugung", "InfRunInterrupted") + "\n");
            log_line(inq("Erzeugung", "InfRunInterrupted"));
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
