#include "generation/run_completion.h"

#include <filesystem>
#include <system_error>

#include "foundation/beneath_root.h"
#include "foundation/log.h"
#include "foundation/messages.h"
#include "foundation/output_file.h"
#include "foundation/string_helpers.h"
#include "generation/browser_launch.h"
#include "generation/directory_loop.h"
#include "generation/earlier_outputs.h"
#include "generation/frame_page.h"
#include "generation/index_page.h"
#include "generation/page_commit.h"
#include "generation/run.h"
#include "generation/run_port.h"
#include "generation/run_texts.h"
#include "generation/run_statistics.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"
#include "image/image_file_record.h"

namespace galvora {

namespace {

void clear_navigation_variables(const Skriptvariablen& v) {
    for (const ZNSWertRef* ref :
         {&v.prev_doc, &v.up_doc, &v.next_doc, &v.prev_ref, &v.up_ref, &v.next_ref, &v.first_doc, &v.last_doc,
          &v.first_path_doc, &v.last_path_doc, &v.first_page_doc, &v.last_page_doc, &v.first_ref, &v.last_ref,
          &v.first_path_ref, &v.last_path_ref, &v.first_page_ref, &v.last_page_ref, &v.parent_path})
        variable_setzen(*ref, "");
}

// The output byte totals of every directory and of the run, from the clone
// sizes the pictures left in their records.
void recount_bytes(LaufAuftrag& job, const Skriptvariablen& v) {
    variable_setzen_bytes(v.size_byte_all_original, job.bildbytes_gesamt);
    int64_t total = 0;
    for (Verzeichnissatz& d : job.verzeichnisse) {
        d.clonebytes = 0;
        for (const auto& record : d.bilddateien)
            if (record) d.clonebytes += record->CBytes;
        total += d.clonebytes;
    }
    job.bildbytes_gesamt = total;
    variable_setzen_bytes(v.size_byte_all, total);
}

bool seite_vorhanden(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string deco_reference(bool in_root) {
    const std::string& deco = setting_text(kSetDecoPath);
    return url_kodieren(in_root ? deco : "../" + deco);
}

}  // namespace

void lauf_abschliessen(Lauf& lauf, bool pages) {
    Laufzustand& run = lauf.zustand;
    const LaufAuftrag& job = lauf.auftrag;
    RunPort& port = lauf.port;
    const bool broken_off = lauf.schleife.abgebrochen || lauf.zustand.basis_weg;
    if (pages && !broken_off && !CancelRequested && run.HtmlErzeugen) {
        clear_navigation_variables(lauf.variablen);
        if (run.IndexErzeugen || run.FrameErzeugen) recount_bytes(lauf.auftrag, lauf.variablen);
        if (run.IndexErzeugen) {
            port.status_text(run.texte.InfHTMLIndexCreate);
            variable_setzen(lauf.variablen.deco_ref, deco_reference(setting_is_one(kSetHtmlIndexInBasedir)));
            run.Seitenart = "Index";
            indexseite_schreiben(lauf);
        }
        if (run.FrameErzeugen && !CancelRequested) {
            port.status_text(run.texte.InfHTMLFrameCreate);
            variable_setzen(lauf.variablen.deco_ref, deco_reference(setting_is_one(kSetHtmlFrameInBasedir)));
            run.Seitenart = "Frame";
            startseite_schreiben(lauf);
        }
    }
    // The pages take their places only now that the run's clones, thumbnails
    // and pages are written (a stopped run's pages may link to pages the next
    // run makes); after a failed write the pages of the run before stay.
    zurueckgehaltene_seiten_abschliessen(lauf, run.Schreibfehler == 0 && !lauf.zustand.basis_weg);
    // With them in their places no page links to what an earlier run made
    // for a picture that this one makes under another name, or leaves out.
    // What stays of earlier runs that no picture of this one made is named,
    // with the switches that take it out.
    if (pages && !broken_off && !CancelRequested && run.Schreibfehler == 0) {
        fruehere_dateien_entfernen(lauf);
        liegengebliebene_nennen(lauf);
    }
    // Only a page this run put into place is opened and named: a run that
    // could not write its pages threw them away, a run stopped before its
    // first page was done left the page an earlier run wrote, and what it
    // noted may be in the way of a page (a folder of that name) rather than
    // a page.
    if (run.Schreibfehler > 0 || lauf.seiten.eingesetzt.count(run.Browserseite) == 0 ||
        !seite_vorhanden(run.Browserseite))
        run.Browserseite.clear();
    if (pages && !broken_off && !CancelRequested && run.HtmlErzeugen && setting_is_one(kSetLaunchBrowser))
        browser_oeffnen(run.Browserseite, port);

    // Pictures and pages are written without a disk sync each; the run's
    // files reach the disk here, once, before the run reports its end.
    // A file system that cannot write back what it took reports it here.
    // The base folder's through the folder the run holds, wherever it lies
    // now; so are the output's where it lay within a base folder that went
    // away with it.
    std::string below;
    const bool moved_along = lauf.zustand.basis_weg && relative_below(job.basisverzeichnis, job.cloneverzeichnis, below);
    bool flushed = moved_along ? flush_file_system(lauf.basis.fd()) : flush_file_system(job.cloneverzeichnis);
    if (job.basisverzeichnis != job.cloneverzeichnis && !moved_along)
        flushed = (lauf.basis.held() ? flush_file_system(lauf.basis.fd()) : flush_file_system(job.basisverzeichnis)) &&
                  flushed;
    if (!flushed) {
        ++run.Schreibfehler;
        port.log_line(lauftext("InfNotFlushed", {job.cloneverzeichnis}));
    }

    Laufstatistik values;
    values.millisekunden = run.stoppuhr ? run.stoppuhr->Elapsed() : 0;
    values.verzeichnisse = static_cast<int32_t>(job.verzeichnisse.size());
    values.bilder = run.BilderGesamt;
    values.bytes = job.bildbytes_gesamt;
    values.clones = run.Clonezaehler;
    values.thumbnails = run.Thumbzaehler;
    values.seiten = run.Seitenzaehler;
    // A run that stopped early (the stop button, a closed window, an
    // interrupt, a folder or page that could not be made) counts what it
    // made, not what was chosen, and says that it stopped, or, when a fault
    // stopped it, that it failed.
    const bool failed = !pages || broken_off || lauf.zustand.basis_weg;
    const bool stopped = failed || CancelRequested;
    run.angehalten = stopped;
    run.gescheitert = failed;
    if (stopped) {
        values.verzeichnisse = run.VerzeichnisseUmgesetzt;
        values.bilder = run.BilderUmgesetzt;
        values.bytes = run.BytesUmgesetzt;
    }
    // The progress ends before the closing counts, which stand on lines of
    // their own. That the run stopped also goes into the log, which a job
    // run without anyone watching keeps (the counts do not).
    port.path_progress_visible(false);
    port.overall_progress_end();
    const std::string statistics = statistik_text(run.texte.InfLog, values, run.texte.InfLogOne);
    const std::string& how = failed ? run.texte.InfLogFailed : run.texte.InfLogStopped;
    if (stopped) log_line(how);
    port.status_text(stopped ? platzhalter_ersetzen(how + "%n%n", {}) + statistics : statistics);
    for (const Verzeichnissatz& d : job.verzeichnisse) port.tree_node_image(d.baumknoten, "checked_alle");
}

void seitenerzeugung_anmelden() {
    Laufabschnitte& phases = laufabschnitte();
    phases.verzeichnisschleife = verzeichnisschleife;
    phases.abschluss = lauf_abschliessen;
}

}  // namespace galvora
