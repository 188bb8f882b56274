#include "generation/generation_run.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "effects/text_stamp_draw.h"
#include "foundation/error.h"
#include "foundation/held_folder.h"
#include "foundation/language.h"
#include "foundation/messages.h"
#include "foundation/ole_date.h"
#include "foundation/path_helpers.h"
#include "generation/output_albums.h"
#include "generation/output_folders.h"
#include "generation/output_record.h"
#include "generation/output_lock.h"
#include "generation/output_paths.h"
#include "generation/page_commit.h"
#include "generation/picture_collection.h"
#include "generation/loop_steps.h"
#include "generation/picture_scanner.h"
#include "generation/program_hooks.h"
#include "generation/run.h"
#include "generation/run_port.h"
#include "generation/run_texts.h"
#include "generation/run_variables.h"
#include "generation/script_areas.h"
#include "generation/script_glue.h"
#include "generation/script_stops.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"
#include "generation/shaping_settings.h"
#include "picture/script_hooks.h"
#include "profile/clone_effect_list.h"
#include "profile/profile_lists.h"
#include "profile/settings_table.h"
#include "profile/text_stamp.h"
#include "script/compiler.h"
#include "script/engine.h"

namespace galvora {

namespace {

constexpr const char* kCompilerTitle = "ZantoScript Compiler";
// Longest page number mask; more digits than this make no sense for a page count.
constexpr int32_t kMaxSplitDigits = 255;

const CCloneEffekte& run_effects(const LaufAuftrag& job) {
    return job.effekte != nullptr ? *job.effekte : WorkingCloneEffects();
}

void seitenflags_setzen(Laufzustand& run) {
    run.HtmlErzeugen = setting_is_one(kSetGenerateHtml);
    if (!run.HtmlErzeugen) return;
    run.FrameErzeugen = setting_is_one(kSetGenerateFrame);
    run.IndexErzeugen = setting_is_one(kSetGenerateIndex);
    run.ThumbseitenErzeugen = setting_is_one(kSetGenerateThumbpages);
    run.BildseitenErzeugen = setting_is_one(kSetGeneratePicpage);
}

bool textstempel_kompilieren(const LaufAuftrag& job) {
    const CCloneEffekte& effects = run_effects(job);
    for (long i = 1; i <= effects.count(); ++i) {
        auto item = effects.item(i);
        auto* stamp = dynamic_cast<CTextStamp*>(item.get());
        if (stamp == nullptr) continue;
        if (vorlage_uebersetzen(stempeltext_funktion(i), stamp->Text()) != 0) {
            meldung(kCompilerTitle, MB_ICON_EXCLAMATION, "ErrStampLastErr",
                    {stamp->Description(), Meldungsargument::mit_zeilen(fehlermeldung())});
            return false;
        }
        // Stamps are drawn on the clones: one without a font there would be
        // left out of every picture without a word.
        if (setting_is_one(kSetGenerateClones) && !text_stamp_font_available(*stamp)) {
            meldung(program_title(), MB_ICON_EXCLAMATION, "ErrStampFontMissing", {stamp->Description(), stamp->Font()});
            return false;
        }
    }
    return true;
}

bool vorlagen_bereitstellen(const Laufzustand& run) {
    struct Range {
        Setting head;
        Setting disable;
        Setting last;
        const std::string& kind;
    };
    const Range ranges[] = {
        {kSetHtmlFrameHead, kSetHtmlFrameHeadDisableZantoscript, kSetHtmlFrameContent, run.texte.InfHTMLFrame},
        {kSetHtmlIndexHead, kSetHtmlIndexHeadDisableZantoscript, kSetHtmlIndexFooter, run.texte.InfHTMLIndex},
        {kSetHtmlHead, kSetHtmlHeadDisableZantoscript, kSetHtmlThumbFooter, run.texte.InfHTMLThumb},
        {kSetHtmlPicHead, kSetHtmlBildHeadDisableZantoscript, kSetHtmlPicFooter, run.texte.InfHTMLImage},
    };
    for (const Range& r : ranges) {
        // A head written literally stays out of the compile.
        const Setting first = setting_not_zero(r.disable) ? static_cast<Setting>(r.head + 1) : r.head;
        if (vorlagen_kompilieren(first, r.last, r.kind) != 0) return false;
    }
    return true;
}

bool funktionen_vollstaendig() {
    ZNSFunktionRef missing = zns()->fkt_oba.funktion_fehlt();
    if (!missing) return true;
    meldung(kCompilerTitle, MB_ICON_EXCLAMATION, "ErrMissingFunction", {missing->bezeichner, missing->modulname});
    return false;
}

// Pictures per line and lines per page below 1 would leave the page count
// undefined; the run refuses them before it touches anything.
bool seitenmasse_pruefen(const Laufzustand& run) {
    if (!run.HtmlErzeugen) return true;
    for (Setting index : {kSetThumbsPerLine, kSetLinesPerPage}) {
        if (setting_int(index) >= 1) continue;
        const Profileintrag& entry = Profileinstellungen()[static_cast<size_t>(index)];
        meldung(program_title(), MB_ICON_EXCLAMATION, "ErrPageSizeInvalid", {entry.key, entry.value});
        return false;
    }
    return true;
}

// The names the pages are written under end up as file names in the page
// folders: a "/" in one of them would lead the page out of its folder, even out
// of the output. The run refuses such a value before it touches anything.
bool seitennamen_pruefen(const Laufzustand& run, const LaufAuftrag& job) {
    if (!run.HtmlErzeugen) return true;
    std::vector<Setting> names{kSetHtmlExtension};
    // The standard name names the thumbnail pages at level 0 only.
    if (job.auswertelevel == 0) names.push_back(kSetHtmlDefault);
    if (run.IndexErzeugen) names.push_back(kSetHtmlIndexFilename);
    if (run.FrameErzeugen) names.push_back(kSetHtmlFrameFilename);
    for (Setting index : names) {
        if (setting_text(index).find('/') == std::string::npos) continue;
        const Profileintrag& entry = Profileinstellungen()[static_cast<size_t>(index)];
        meldung(program_title(), MB_ICON_EXCLAMATION, "ErrPageNameInvalid", {entry.key, entry.value});
        return false;
    }
    return true;
}

// A base folder that is gone (or can no longer be read) holds no picture to
// work on; the run stops before it touches the output, and says which folder
// and why. The run holds the folder it found from then on.
bool basisverzeichnis_pruefen(Lauf& lauf) {
    const LaufAuftrag& job = lauf.auftrag;
    std::string unreadable = basisverzeichnis_grund(job.basisverzeichnis);
    if (unreadable.empty()) {
        lauf.basis = HeldFolder(job.basisverzeichnis);
        if (lauf.basis.unter_seinem_namen()) return true;
        unreadable = basisverzeichnis_grund(job.basisverzeichnis);
        if (unreadable.empty()) unreadable = inq("Msg", "ReasonBaseReplaced");
    }
    meldung(program_title(), MB_ICON_INFORMATION, "ErrBasedirGone", {anzeigepfad(job.basisverzeichnis), unreadable});
    return false;
}

void lauf_einrichten(Lauf& lauf) {
    Laufzustand& run = lauf.zustand;
    lauf.port.overall_progress_begin();
    run.stoppuhr.emplace();
    CancelRequested = false;
    run.ThumbsProZeile = setting_int(kSetThumbsPerLine);
    run.ZeilenProSeite = setting_int(kSetLinesPerPage);
    run.SeitennummernMaske =
        std::string(static_cast<size_t>(std::clamp(setting_int(kSetSplitDigits), 0, kMaxSplitDigits)), '0');
    run.HtmlEndung = "." + setting_text(kSetHtmlExtension);
    run.Browserseite.clear();
    run.ErstelltAmText =
        "<span style=\"font-size:8pt; font-family:verdana,arial; text-decoration:none\">" + run.texte.InfDateCreated +
        " " + datum_text(ole_now()) + "</span>";
    run.AktuellesBild = lauf.neues_bild();
}

void abschliessen(Lauf& lauf, bool pages) {
    if (lauf.abschnitte.abschluss) {
        lauf.abschnitte.abschluss(lauf, pages);
    } else {
        lauf.port.overall_progress_end();
    }
    lauf.zustand.abgeschlossen = true;
}

void fehler_melden(long number, const std::string& source, const std::string& description) {
    galvora::fehler_melden(ErrorInfo{number, source, description});
}

// What a run installs into the program's one script engine and into the
// read gate for its length, each over the run itself: what its scripts see
// and may touch (the host of the built-ins over the run's order, state and
// areas, the read area of its order with the files its record names), the
// setter of the picture variables and the report of stopped scripts, which
// counts into the run, as the scripts' writes that did not take place do. Whatever was installed before comes back when the
// run ends.
class Laufanschluss {
public:
    explicit Laufanschluss(Lauf& lauf)
        : areas_(lauf.auftrag, &lauf.zustand, lauf.aufzeichnung, {&lauf.port, &lauf.zustand.Skriptfehler}),
          stops_(lauf.port, lauf.zustand.Skriptfehler),
          previous_setter_(picture_variables_setter()) {
        set_picture_variables_setter(
            [&variables = lauf.variablen](const ZNImageFile& record) { bildvariablen_setzen(variables, record); });
    }
    ~Laufanschluss() { set_picture_variables_setter(std::move(previous_setter_)); }
    Laufanschluss(const Laufanschluss&) = delete;
    Laufanschluss& operator=(const Laufanschluss&) = delete;

private:
    Skriptbereich areas_;
    SkriptabbruecheZaehlen stops_;
    PictureVariablesSetter previous_setter_;
};

// The whole run on its run object.
void lauf_durchfuehren(Lauf& lauf) {
    Laufzustand& run = lauf.zustand;
    const LaufAuftrag& job = lauf.auftrag;
    run.Skriptfehler = job.skriptfehler_vorab;
    run.aktiv = true;
    struct EndOfRun {
        Laufzustand& run;
        ~EndOfRun() { run.aktiv = false; }
    } end_of_run{run};
    // The program's own hooks first (a run may come before the program's
    // start installed them): the run's go over them for its length.
    erzeugung_anmelden();
    const Laufanschluss anschluss(lauf);
    bool opened = false;  // past the opening phases: completion follows whatever happens
    bool broken_off = false;
    bool completing = false;  // the completion runs once, also when it fails itself
    // Held until the run, its completion included, is over.
    Ausgabesperre sperre;
    // The record's time: its door stands over every file the run writes.
    std::optional<AufzeichnungAktiv> aufzeichnung;
    // Inside the record's time: the held pages take their places through its door.
    std::optional<SeitenZurueckhalten> seiten_zurueckhalten;
    // Inside the record's time: the pictures ask it what their folders' files were made with.
    std::optional<HerstellungspruefungAktiv> herstellungspruefung;
    try {
        if (zns() == nullptr) {
            script_objekt_anlegen();
            skriptvariablen_anlegen();
        }
        // The engine's variables, made with the engine.
        lauf.variablen = skriptvariablen();
        run.texte = infotexte_laden();
        seitenflags_setzen(run);
        if (!textstempel_kompilieren(job)) return;
        if (run.HtmlErzeugen && !vorlagen_bereitstellen(run)) return;
        if (!funktionen_vollstaendig() || !seitenmasse_pruefen(run) || !seitennamen_pruefen(run, job) ||
            !basisverzeichnis_pruefen(lauf) || !ausgabeordner_sichtbar_pruefen(job))
            return;
        // Another run writing into the same output goes first; a cancel
        // while waiting ends this run before it has touched anything.
        CancelRequested = false;
        if (!sperre.nehmen(job.cloneverzeichnis, lauf.port)) return;
        aufzeichnung.emplace(lauf.aufzeichnung, aufzeichnungsbeginn(job));
        seiten_zurueckhalten.emplace(lauf);
        lauf.aufzeichnung.originale_einrichten(musterliste_bilden());

        opened = true;
        lauf_einrichten(lauf);
        run.bildkonfiguration = bildobjekt_konfigurieren(*run.AktuellesBild, run_effects(job));
        herstellungspruefung.emplace(lauf, run_effects(job));
        run.BilderGesamt = 0;
        run.BildNummerGesamt = 0;
        laufpfade_setzen(lauf);
        // An album the gallery writes into is no picture directory of the
        // run: the run says so, rather than leave its pictures out unseen.
        for (const AlbumInDerAusgabe& album :
             alben_in_der_ausgabe(job.basisverzeichnis, job.cloneverzeichnis, job.auswertelevel))
            lauf.port.log_line(lauftext("InfAlbumInOutput", {album.ordner, album.einstellung}));

        if (!ausgabeverzeichnisse_vorbereiten(lauf)) {
            completing = true;
            abschliessen(lauf, false);
            return;
        }
        lauf.port.status_text(run.texte.InfCollectingData);
        bilder_zusammenstellen(lauf);
        lauf.port.overall_progress_max(run.BilderGesamt);
        laufvariablen_setzen(lauf);
        lauf.port.path_progress_attach();
        // A run stopped while its pictures were collected (a picture that
        // cannot be read, answered with Cancel) makes nothing.
        if (lauf.abschnitte.verzeichnisschleife && !CancelRequested) lauf.abschnitte.verzeichnisschleife(lauf);
        // Made to the end: the folders record what their files were made with.
        if (!CancelRequested && run.Schreibfehler == 0) lauf.aufzeichnung.herstellung_bestaetigen();
        completing = true;
        abschliessen(lauf, true);
    } catch (const GalvoraError& e) {
        // A fault of a base folder that went away (a folder not made) is
        // named as that alone.
        if (!opened || !basis_verloren(lauf)) fehler_melden(e.number(), e.source(), e.description());
        broken_off = opened && !completing;
        run.grund.setzen({"RunFailedError", {std::to_string(e.number()), e.source(), e.description()}, 0});
    } catch (const std::bad_alloc&) {
        fehler_melden(7, "erzeugung_durchfuehren", "Out of memory");
        broken_off = opened && !completing;
        run.grund.setzen({"RunFailedError", {"7", "erzeugung_durchfuehren", "Out of memory"}, 0});
    } catch (const std::exception& e) {
        if (!opened || !basis_verloren(lauf)) fehler_melden(5, "erzeugung_durchfuehren", e.what());
        broken_off = opened && !completing;
        run.grund.setzen({"RunFailedError", {"5", "erzeugung_durchfuehren", e.what()}, 0});
    }
    // A run broken off by an error still ends with its statistics and end state.
    if (broken_off) {
        try {
            abschliessen(lauf, false);
        } catch (const std::exception& e) {
            fehler_melden(5, "erzeugung_durchfuehren", e.what());
        }
    }
}

}  // namespace

void erzeugung_durchfuehren() {
    // The one place that reads what the start routine set: the run object
    // is made from it here and handed down; what the run leaves for its
    // caller is set when it has ended.
    Lauf lauf(lauf_auftrag(), run_port(), run_picture_factory(), laufabschnitte());
    {
        const LaufzustandSichtbar watched(lauf.zustand);
        lauf_durchfuehren(lauf);
    }
    lauf.zustand.Papierkorbfehler = lauf.auftrag.papierkorbfehler_vorab + lauf.aufzeichnung.papierkorbfehler();
    laufergebnis_setzen(lauf.ergebnis());
}

}  // namespace galvora
