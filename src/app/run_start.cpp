#include "app/run_start.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "app/base_directory.h"
#include "app/batch_mode.h"
#include "app/main_window.h"
#include "app/main_window_view.h"
#include "app/selection_tree_build.h"
#include "foundation/language.h"
#include "foundation/error.h"
#include "foundation/file_helpers.h"
#include "foundation/dialog_helpers.h"
#include "foundation/messages.h"
#include "foundation/path_helpers.h"
#include "foundation/read_gate.h"
#include "foundation/registry.h"
#include "foundation/stop_check.h"
#include "foundation/string_helpers.h"
#include "generation/generation_run.h"
#include "generation/output_albums.h"
#include "generation/output_folders.h"
#include "generation/output_paths.h"
#include "generation/output_lock.h"
#include "generation/output_record.h"
#include "generation/picture_scanner.h"
#include "generation/run_port.h"
#include "generation/run_state.h"
#include "generation/run_texts.h"
#include "generation/script_areas.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"
#include "profile/border.h"
#include "profile/decoration_pool.h"
#include "profile/image_stamp.h"
#include "profile/number_text.h"
#include "profile/profile_lists.h"
#include "profile/profiles.h"
#include "profile/script_modules.h"
#include "profile/settings_table.h"
#include "script/compiler.h"
#include "script/engine.h"
#include "script/machine.h"

namespace galvora {

namespace {

constexpr const char* kCompilerTitle = "ZantoScript Compiler";
// Frame kind that draws a picture around the clone.
constexpr int32_t kPictureFrame = 2;

// The folder without the "/" at its end ("/" stays).
std::string ohne_schraegstrich_am_ende(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

bool same_folder(const std::string& a, const std::string& b) {
    std::error_code ec1;
    std::error_code ec2;
    const auto ca = std::filesystem::weakly_canonical(a, ec1);
    const auto cb = std::filesystem::weakly_canonical(b, ec2);
    if (ec1 || ec2) return a == b;
    return ohne_schraegstrich_am_ende(ca.string()) == ohne_schraegstrich_am_ende(cb.string());
}

namespace {

struct Stop {};

void stop(int style, const char* key, const Meldungsargumente& arguments = {}) {
    meldung(program_title(), style, key, arguments);
    throw Stop{};
}

// A stamp or frame picture outside the read area (a stranger's profile may
// name any file) stops the run. In the window the user may have it copied
// into their own decoration pool: the run then goes on with the copy, which
// the profile names from now on (a change still to be saved).
void effektbild_ausserhalb(const std::string& picture, const std::function<void(const std::string&)>& use_copy) {
    const Meldungsargumente arguments{picture, eigener_dekopool()};
    if (batchmodus) stop(MB_ICON_EXCLAMATION, "ErrEffectPictureOutside", arguments);
    const std::string question = inq("Msg", "ErrEffectPictureOutside") + "%n%n" + inq("Msg", "MsgEffectPictureCopy");
    if (meldung_text(program_title(), MB_YESNO_STYLE | MB_ICON_QUESTION | MB_DEFAULT_SECOND, question, arguments) !=
        ID_YES)
        throw Stop{};
    long error = 0;
    const std::string copy = effektbild_in_den_dekopool(picture, error);
    if (copy.empty())
        stop(MB_ICON_EXCLAMATION, "ErrEffectPictureCopy", {picture, eigener_dekopool(), std::to_string(error)});
    use_copy(copy);
    profilaenderungen_uebernehmen();
}

// The folders the run start makes for the clones, taken back when the run
// stops before its pages (nothing to process, a module that does not
// compile, a folder the run refuses): a run that made nothing leaves no
// empty folder behind. Only folders still empty when the run has ended go.
class MadeFolders {
public:
    // Notes the folders of `path` that are not there yet, the deepest first.
    void before_making(const std::string& path) {
        std::error_code ec;
        for (std::filesystem::path folder = path;
             !folder.empty() && folder != folder.root_path() && !std::filesystem::exists(folder, ec);
             folder = folder.parent_path())
            folders_.push_back(folder);
    }
    bool any() const { return !folders_.empty(); }
    ~MadeFolders() {
        std::error_code ec;
        for (const std::filesystem::path& folder : folders_) std::filesystem::remove(folder, ec);
    }

private:
    std::vector<std::filesystem::path> folders_;
};

void clone_checks(LaufAuftrag& job, MadeFolders& made) {
    if (job.cloneverzeichnis.empty()) stop(MB_ICON_INFORMATION, "ErrClonesMissingDir");
    if (setting_is_one(kSetCloneRename)) {
        const std::string& mask = setting_text(kSetCloneRenameMask);
        const int digits = setting_int(kSetCloneRenameDigits);
        const std::string& find = setting_text(kSetCloneRenameFind);
        const std::string& replace = setting_text(kSetCloneRenameReplace);
        const int case_mode = setting_int(kSetCloneRenameCase);
        if (mask.empty()) stop(MB_ICON_EXCLAMATION, "ErrRenameClonesMaskMissing");
        if (umbenennungsmaske_anwenden(mask, digits, find, replace, 1, "VZ", "DATEI1", 1) ==
            umbenennungsmaske_anwenden(mask, digits, find, replace, 1, "VZ", "DATEI2", 2))
            stop(MB_ICON_EXCLAMATION, "ErrRenameClonesNotUnique");
        if (!dateiname_gueltig(umbenennungsmaske_anwenden(mask, digits, find, replace, case_mode, "VZ", "DATEI1", 1)))
            stop(MB_ICON_EXCLAMATION, "ErrRenameClonesNameInvalid");
        if (!ersatzlisten_gleich_lang(find, replace)) stop(MB_ICON_EXCLAMATION, "ErrRenameClonesFindReplaceCount");
    }
    // Compared as the folders they name, so that no spelling of the base
    // folder (a trailing slash, "..", a link) lets clones be written over the
    // originals.
    if (same_folder(job.cloneverzeichnis, job.basisverzeichnis))
        stop(MB_ICON_INFORMATION, "ErrClonesDirIsBase", {job.cloneverzeichnis});
    // Before anything is made: a stamp or frame picture that cannot be used
    // stops the run with nothing written.
    const CCloneEffekte& effects = WorkingCloneEffects();
    for (long i = 1; i <= effects.count(); ++i) {
        auto effect = effects.item(i);
        if (auto* stamp = dynamic_cast<CImageStamp*>(effect.get())) {
            stamp->BildbereichPruefen();
            if (stamp->BildAbgewiesen())
                effektbild_ausserhalb(stamp->Name(), [stamp](const std::string& copy) { stamp->Name(copy); });
            if (stamp->pRGB().empty())
                stop(MB_ICON_INFORMATION, "ErrImagestamp",
                     {stamp->Name(), std::to_string(stamp->ErrNumber()), stamp->ErrSource(), stamp->ErrDescription()});
        } else if (auto* border = dynamic_cast<CBorder*>(effect.get())) {
            if (border->RahmenArt() != kPictureFrame) continue;
            border->BildbereichPruefen();
            if (border->BildAbgewiesen())
                effektbild_ausserhalb(border->Bildname(), [border](const std::string& copy) { border->Bildname(copy); });
            if (border->pRGB().empty())
                stop(MB_ICON_INFORMATION, "ErrBorderImage",
                     {border->Bildname(), std::to_string(border->ErrNumber()), border->ErrSource(),
                      border->ErrDescription()});
        }
    }
    // A profile's clone folder that is a link, or lies below one, would take
    // the run's folders elsewhere (into the home folder).
    if (!ausgabewurzel_pruefen(job.cloneverzeichnis, job.basisverzeichnis)) throw Stop{};
    std::string reached;
    made.before_making(job.cloneverzeichnis);
    try {
        MakeFullDir(job.cloneverzeichnis, &reached);
    } catch (const GalvoraError& e) {
        // The message names the folder that could not be made, and why.
        const ErrorInfo& error = e.info();
        stop(MB_ICON_INFORMATION, "ErrClonesErrMkdir",
             {std::to_string(e.number()), reached,
              error.system_error != 0 ? schreibgrund(error.system_error) : error.description});
    }
    job.ausgabe_gemacht = made.any();
}

void html_checks() {
    if (setting_is_one(kSetDecoCopy)) {
        const std::string& source = setting_text(kSetDecoSource);
        if (source.empty()) stop(MB_ICON_INFORMATION, "ErrDecoMissingSource");
        const std::string resolved = dekopool_pfad(source);
        if (!verzeichnis_existiert(resolved, 2)) stop(MB_ICON_INFORMATION, "ErrDecoSourceNotExist", {resolved});
    }
    if (!setting_is_one(kSetGenerateFrame) && !setting_is_one(kSetGenerateIndex) &&
        !setting_is_one(kSetGenerateThumbpages) && !setting_is_one(kSetGeneratePicpage))
        stop(MB_ICON_INFORMATION, "ErrHTMLNothingToDo");
}

// The run's selection: one record per ticked directory that holds pictures;
// unticked directories are counted with their pictures (and their paths
// put into `unticked`).
int32_t directory_walk(const Startdialog& window, LaufAuftrag& job, bool oracle, std::set<std::string>& unticked) {
    int32_t selected = 0;
    const std::vector<ExtensionEntry>& masks = window.AcceptedExtensions;
    auto scan = [&](Verzeichnissatz record) {
        bilddateien_einlesen(job.basisverzeichnis + "/" + record.relativer_pfad, masks, oracle, record.bildanzahl,
                             record.bilddateien, record.bildbytes);
        if (record.bildanzahl == 0) return;
        selected += record.bildanzahl;
        job.basis_bildanzahl += record.bildanzahl;
        job.basis_verzeichnisanzahl += 1;
        job.bildbytes_gesamt += record.bildbytes;
        job.verzeichnisse.push_back(std::move(record));
    };
    auto skipped = [&](const std::string& path) {
        unticked.insert(path);
        job.basis_verzeichnisanzahl += 1;
        job.basis_bildanzahl += bilddateien_zaehlen(path, masks, oracle);
    };
    AuswahlKnoten* top = window.baum.top();
    if (top == nullptr) return 0;
    if (job.auswertelevel == 0) {
        Verzeichnissatz record;
        record.name = ".";
        record.relativer_pfad = ".";
        record.baumknoten = top->id;
        scan(std::move(record));
    } else if (job.auswertelevel == 1) {
        for (auto& child : top->children) {
            if (child->ticked) {
                Verzeichnissatz record;
                record.name = child->tag_name;
                record.relativer_pfad = child->tag_name;
                record.baumknoten = child->id;
                scan(std::move(record));
            } else {
                skipped(job.basisverzeichnis + "/" + child->tag_name);
            }
        }
    } else if (job.auswertelevel == 2) {
        for (auto& group : top->children) {
            for (auto& child : group->children) {
                if (child->ticked) {
                    Verzeichnissatz record;
                    record.name = child->tag_name;
                    record.relativer_pfad = group->tag_name + "/" + child->tag_name;
                    record.gruppe = group->tag_name;
                    record.baumknoten = child->id;
                    scan(std::move(record));
                } else {
                    skipped(job.basisverzeichnis + "/" + group->tag_name + "/" + child->tag_name);
                }
            }
        }
    }
    return selected;
}

// A gallery made without a record (by hand, by another program, by a
// version that kept none) in the run's folders is taken over only at the
// user's word: the window asks, naming the output folder and how many files
// there the run could replace; a batch run needs the switch Takeover naming
// that folder. False when the run does not take place.
bool uebernahme_klaeren(LaufAuftrag& job, RunPort& port) {
    const size_t files = uebernehmbare_dateien(job, port);
    if (files == 0) return true;
    const Meldungsargumente arguments{job.cloneverzeichnis, std::to_string(files)};
    if (batchmodus) {
        job.uebernahme = !batch_uebernahme.empty() && same_folder(batch_uebernahme, job.cloneverzeichnis);
        if (!job.uebernahme) meldung(program_title(), MB_ICON_EXCLAMATION, "ErrGalleryTakeover", arguments);
    } else {
        job.uebernahme = meldung(program_title(), MB_YESNO_STYLE | MB_ICON_QUESTION, "MsgGalleryTakeover",
                                 arguments) == ID_YES;
    }
    return job.uebernahme;
}

}  // namespace

// The run start and the selection tree accept the same extensions as the
// picture scanners.
std::vector<ExtensionEntry> DateiendungenErmitteln() { return musterliste_bilden(); }

int32_t ModuleUebersetzen() {
    script_objekt_anlegen();
    skriptvariablen_anlegen();
    struct Pass {
        ZNModule& modules;
        const char* key;
    };
    for (const Pass& pass : {Pass{ProfileModules(), "ErrProfileModuleLastErr"}, Pass{ScriptFileModules(), "ErrModuleLastErr"}}) {
        for (const auto& module : pass.modules) {
            if (uebersetze(0, 1, module->Name(), module->inhalt()) == 0) {
                module->status(kModuleCompiled);
                continue;
            }
            module->status(kModuleCompileError);
            meldung(kCompilerTitle, MB_ICON_EXCLAMATION, pass.key,
                    {module->Name(), Meldungsargument::mit_zeilen(fehlermeldung())});
            return kModuleCompileError;
        }
    }
    return kModuleCompiled;
}

bool orakel_gesetzt() {
    std::string text(trim_blanks(setting_text(kSetImageOracle)));
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
    return !trim_blanks(text).empty();
}

bool orakel_uebersetzen() {
    if (uebersetze(0, 0, "_oracle", "{\r\n" + setting_text(kSetImageOracle) + "\r\n}") != 0) {
        meldung(kCompilerTitle, MB_ICON_EXCLAMATION, "ErrOracleLastErr", {Meldungsargument::mit_zeilen(fehlermeldung())});
        return false;
    }
    if (ZNSFunktionRef missing = zns()->fkt_oba.funktion_fehlt()) {
        meldung(kCompilerTitle, MB_ICON_EXCLAMATION, "ErrMissingFunction", {missing->bezeichner, missing->modulname});
        return false;
    }
    return true;
}

namespace {

// A bare name or a relative path of the clone directory lies below the base
// directory; only an absolute path stands on its own.
std::string below_base(const Startdialog& window, const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    std::string base = window.basisverzeichnis;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return path.empty() ? base : base + "/" + path;
}

void clone_folder_from_settings(Startdialog& window) {
    if (!setting_is_one(kSetGenerateClones)) {
        window.cloneverzeichnis.clear();
        return;
    }
    std::string path = setting_text(kSetClonePath);
    // Without a path there is no clone directory; the run start says so.
    if (path.empty()) {
        window.cloneverzeichnis.clear();
        return;
    }
    // As a user would write it: "CLONE_PATH=.." names the base folder's
    // parent, not "/pics/base/..".
    path = ohne_umwege(below_base(window, path));
    if (setting_is_one(kSetCloneAppendBasename) && !window.basisverzeichnis_tag.empty())
        path += "/" + window.basisverzeichnis_tag;
    window.cloneverzeichnis = path;
}

}  // namespace

std::string cloneverzeichnis_dialogstart(const Startdialog& window, const std::string& clone_path) {
    // A base directory not chosen yet leaves the folder dialog where it opens by itself.
    if (window.basisverzeichnis.empty() && (clone_path.empty() || clone_path.front() != '/')) return clone_path;
    std::filesystem::path folder = below_base(window, clone_path);
    // A clone folder not made yet: the nearest folder above it that is there.
    std::error_code ec;
    while (!folder.empty() && folder != folder.root_path() && !std::filesystem::is_directory(folder, ec))
        folder = folder.parent_path();
    return folder.string();
}

void CloneverzeichnisEinstellen(Startdialog& window) {
    try {
        clone_folder_from_settings(window);
    } catch (const GalvoraError& e) {
        // A switch of the profile that is no number: no clone folder.
        window.cloneverzeichnis.clear();
        fehler_melden(e.info());
    }
}

namespace {

void show_window(Startdialog& window) {
    if (window.ansicht != nullptr) window.ansicht->aktualisieren();
}

// The window during a run: the start button stops it, the options and the
// about box are hidden, the tree and the base directory cannot change.
void lock_window(Startdialog& window) {
    window.mauszeiger = kZeigerSanduhr;
    window.ok_text = inq("Startdialog", "Stop");
    if (window.ansicht != nullptr) window.ansicht->logging_leeren();
    window.menues_sichtbar = false;
    window.auswahl_aktiv = false;
    show_window(window);
}

void unlock_window(Startdialog& window) {
    window.menues_sichtbar = true;
    window.auswahl_aktiv = true;
    window.mauszeiger = kZeigerNormal;
    window.ok_text = inq("Startdialog", "Start");
    window.RunInProgress = false;
    window.titel = window.basistitel;
    show_window(window);
    // A close asked for during the run closes the window now.
    vorgemerktes_schliessen(window);
}

// The window's thread, and when it next looks at its events for a stop.
std::thread::id fensterfaden;
std::chrono::steady_clock::time_point naechste_umschau;
// Set on the thread the run's pictures and pages are made on.
thread_local bool im_lauffaden = false;
std::atomic<bool> lauf_laeuft{false};

// Work of a run done on a thread of its own while the window answers
// (RunPort::run_apart); the stop button reaches its scripts there.
void im_lauffaden_tun(RunPort& port, const std::function<void()>& work) {
    port.run_apart([&] {
        struct Mark {
            Mark() { im_lauffaden = true; }
            ~Mark() { im_lauffaden = false; }
        } mark;
        work();
    });
}

bool fensterlauf_anhalten() {
    if (!lauf_laeuft) return false;
    if (std::this_thread::get_id() == fensterfaden) {
        const auto jetzt = std::chrono::steady_clock::now();
        if (jetzt >= naechste_umschau) {
            naechste_umschau = jetzt + std::chrono::milliseconds(25);
            run_port().process_events();
        }
    } else if (!im_lauffaden) {
        return false;
    }
    // What a script does stops at once; the run's own work (a picture, a
    // decoration file) is finished and the run stops after it, as between
    // pictures: a picture cut short would be asked about as one that failed.
    return CancelRequested && maschine().laeuft();
}

}  // namespace

void fensterstopp_einrichten() {
    fensterfaden = std::this_thread::get_id();
    set_stop_check(fensterlauf_anhalten);
    // A wait that can give up at once (a metafile's reader, the oracle's
    // next picture) gives up for the stop button whatever runs.
    set_stop_asked_check([] { return lauf_laeuft && CancelRequested; });
}

std::string ausgabeordner_des_laufs(const Startdialog& window) {
    return setting_is_one(kSetGenerateClones) ? window.cloneverzeichnis
                                              : ohne_schraegstrich_am_ende(window.basisverzeichnis);
}

void aufbereitung_starten(Startdialog& window) {
    if (window.RunInProgress) {
        CancelRequested = true;
        batchmodus = false;
        return;
    }
    // A run takes the ticked folders of the tree: none while it is read.
    if (window.baum_im_aufbau) return;
    window.RunInProgress = true;
    lauf_laeuft = true;
    // A stop asked for before belongs to the run before.
    CancelRequested = false;
    // Whatever ends the run, the window goes back to idle.
    struct Unlock {
        Startdialog& window;
        ~Unlock() {
            lauf_laeuft = false;
            unlock_window(window);
        }
    } unlock{window};
    LaufAuftrag& job = lauf_auftrag();
    RunPort& port = run_port();
    job = LaufAuftrag{};
    job.basisverzeichnis = ohne_schraegstrich_am_ende(window.basisverzeichnis);
    job.auswertelevel = DirectoryLevel;
    lock_window(window);
    port.process_events();
    MadeFolders made;
    try {
        // A base folder moved, deleted or made unreadable since its tree was
        // read holds nothing to work on, and a clone folder below it must not
        // bring it back: the message names it and why, and the window shows
        // it as it is now, on red without a tree, the status line counting
        // nothing.
        if (!job.basisverzeichnis.empty()) {
            if (const std::string unreadable = basisverzeichnis_grund(job.basisverzeichnis); !unreadable.empty()) {
                meldung(program_title(), MB_ICON_INFORMATION, "ErrBasedirGone", {job.basisverzeichnis, unreadable});
                BasisverzeichnisSetzen(window, window.basisverzeichnis);
                throw Stop{};
            }
        }
        const bool clones = setting_is_one(kSetGenerateClones);
        job.cloneverzeichnis = ausgabeordner_des_laufs(window);
        // Before anything is made or a script runs.
        if (!ausgabeordner_sichtbar_pruefen(job)) throw Stop{};
        if (clones) clone_checks(job, made);
        if (setting_is_one(kSetGenerateHtml)) html_checks();
        window.AcceptedExtensions = DateiendungenErmitteln();
        if (ModuleUebersetzen() != kModuleCompiled) throw Stop{};
        const bool oracle = orakel_gesetzt();
        if (oracle && !orakel_uebersetzen()) throw Stop{};
        // The oracle's scripts already write only what the record of the
        // output lets them.
        int32_t selected = 0;
        std::set<std::string> unticked;
        // The scan of the folders (with the oracle's scripts), the look at
        // the output and the question about it go on the run's thread, the
        // window answering meanwhile. Another run writing into the same
        // output goes first: the oracle writes there too, and what the
        // scan sees of the output is what the run then writes over. Held
        // until the run has ended.
        Ausgabesperre sperre;
        im_lauffaden_tun(port, [&] {
            if (!sperre.nehmen(job.cloneverzeichnis, port)) throw Stop{};
            {
                std::optional<Orakelbereich> oracle_area;
                if (oracle) oracle_area.emplace(job, port);
                selected = directory_walk(window, job, oracle, unticked);
            }
            // The folders at a depth the level does not take that hold
            // pictures, counted with the oracle where no record is begun, so
            // that it writes nothing.
            const std::vector<OrdnerAndererEbene> other_levels =
                ordner_anderer_ebenen(window, job.auswertelevel, oracle, unticked);
            // Stopped while the oracle chose or counted the pictures (the
            // pictures after the stop were not shown to it): no run follows,
            // and the run says so once, as a run stopped later does.
            if (CancelRequested || stop_asked()) {
                CancelRequested = true;
                const std::string stopped = inq("Erzeugung", "InfLogStopped");
                port.status_text(stopped);
                log_line(stopped);
                throw Stop{};
            }
            // The folders another gallery wrote among the albums (its thumbnails,
            // its clones) are no albums: named, also when nothing is left to do.
            for (const std::string& folder :
                 galerieordner_der_ebene(job.basisverzeichnis, job.cloneverzeichnis, job.auswertelevel))
                port.log_line(lauftext("InfGalleryFolder", {folder}));
            // Pictures of a kind the profile leaves out (a folder of TIFFs under
            // a profile of JPEGs) in the folders of the level the user did not
            // untick are named with the switch that takes them.
            std::vector<std::string> folders = ordner_der_ebene(window, job.auswertelevel);
            std::erase_if(folders, [&](const std::string& folder) { return unticked.count(folder) > 0; });
            // A kind no browser shows, under a profile that links the
            // originals, is named with the switches that make clones of it;
            // a kind the program does not read with how it is taken.
            for (const AusgelasseneArt& kind : ausgelassene_bildarten(folders)) {
                const std::string file = anzeigepfad(kind.datei);
                if (kind.type_code == 0)
                    port.log_line(lauftext("InfKindNotRead", {kind.art, file}));
                else if (original_ungezeigt(kind.type_code))
                    port.log_line(lauftext("InfKindLeftOutNotShown", {kind.art, file, kind.schalter, klonschalter()}));
                else
                    port.log_line(lauftext("InfKindLeftOut", {kind.art, file, kind.schalter}));
            }
            // Pictures at a depth the level does not take, named once a folder
            // with the level that takes them; a folder of photos without
            // albums, run at a level for albums and with nothing else to do,
            // is named so by the message that ends the run.
            const bool photos_without_albums =
                selected < 1 && job.auswertelevel > 0 && !other_levels.empty() && other_levels.front().ebene == 0;
            for (const OrdnerAndererEbene& folder : other_levels) {
                if (photos_without_albums && folder.ebene == 0) continue;
                port.log_line(lauftext("InfOtherLevel", {anzeigepfad(folder.ordner), std::to_string(folder.bilder),
                                                         std::to_string(folder.ebene)}));
            }
            if (selected < 1) {
                if (photos_without_albums) stop(MB_ICON_INFORMATION, "ErrNothingToDoLevel0", {job.basisverzeichnis});
                stop(MB_ICON_INFORMATION, "ErrNothingToDo");
            }
            if (!uebernahme_klaeren(job, port)) throw Stop{};
        });
        window.mauszeiger = kZeigerPfeilSanduhr;
        double delete_option = 0;
        // Only an explicit other number turns the trash off.
        if (!text_to_number(registry_lesen("LastSession", "deleteoption", "0"), delete_option)) delete_option = 0;
        job.loeschoption = delete_option == 0 ? kDeleteToTrash : 0;
        const std::string summary = window.gesamtfortschritt.Text();
        const auto records = static_cast<int32_t>(job.verzeichnisse.size());
        window.gesamtfortschritt.Text(AuswahlTextSetzen(records, selected, true));
        show_window(window);
        // The window answers at once while the pictures and pages are made.
        im_lauffaden_tun(port, erzeugung_durchfuehren);
        if (zns() != nullptr) zns()->fkt_oba.lösche_ausser_intern();
        window.gesamtfortschritt.Text(summary);
        if (window.ansicht != nullptr) {
            // A base folder that went away during the run shows as it is
            // now, as at a Start after it went.
            if (laufergebnis().basis_weg) BasisverzeichnisSetzen(window, window.basisverzeichnis);
            window.ansicht->kontrollbild_leeren();
            window.ansicht->logging_anfang_zeigen();
            const std::string notice = laufende_ansage(laufergebnis());
            if (!notice.empty()) window.ansicht->lauf_ende_ansagen(notice);
        }
    } catch (const Stop&) {
        // The message has been shown; the window goes back to idle.
    } catch (const GalvoraError& e) {
        fehler_melden(e.info());
    } catch (const std::exception& e) {
        fehler_melden(ErrorInfo{5, "aufbereitung_starten", e.what()});
    }
}

std::string laufgrund_text(const Laufgrund& grund) {
    if (!grund.bekannt()) return inq("Startdialog", "RunFailedSeeLog");
    Meldungsargumente arguments(grund.argumente.begin(), grund.argumente.end());
    if (grund.systemfehler != 0) arguments.emplace_back(schreibgrund(grund.systemfehler));
    return platzhalter_ersetzen(inq("Startdialog", grund.text), arguments);
}

std::string laufende_ansage(const Laufergebnis& run) {
    if (!run.abgeschlossen) return {};
    std::string notice = run.gescheitert  ? inq("Erzeugung", "InfLogFailed") + " " + laufgrund_text(run.grund)
                         : run.angehalten ? inq("Erzeugung", "InfLogStopped")
                                          : inq("Startdialog", "RunOver");
    if (!run.Browserseite.empty())
        notice += " " + platzhalter_ersetzen(inq("Startdialog", "RunFirstPage"), {run.Browserseite});
    return notice;
}

}  // namespace galvora
