#include "generation/directory_loop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <vector>

#include "foundation/error.h"
#include "foundation/log.h"
#include "foundation/messages.h"
#include "foundation/output_file.h"
#include "foundation/path_helpers.h"
#include "foundation/stop_check.h"
#include "foundation/string_helpers.h"
#include "generation/metadata_accessors.h"
#include "generation/output_paths.h"
#include "generation/loop_steps.h"
#include "generation/page_commit.h"
#include "generation/page_skeleton.h"
#include "generation/picture_making.h"
#include "generation/picture_pages.h"
#include "generation/prepared_pictures.h"
#include "generation/run.h"
#include "generation/run_port.h"
#include "generation/run_texts.h"
#include "generation/run_statistics.h"
#include "generation/script_glue.h"
#include "generation/script_variables.h"
#include "generation/settings_access.h"
#include "generation/thumbnail_pages.h"
#include "image/image_file_record.h"
#include "profile/clone_effect_list.h"
#include "profile/profile_lists.h"

namespace galvora {

namespace {

// How long the pages of the pictures made may take after a stop came during
// the making: with what follows them, a run ends within five seconds of it.
constexpr std::chrono::seconds kSeitenNachStopp{2};

// The variables a picture page changes, kept from the thumbnail page and put
// back after it.
class ThumbnailPageValues {
public:
    explicit ThumbnailPageValues(const Skriptvariablen& v) : v_(v) {}
    void keep() {
        const Skriptvariablen& v = v_;
        refs_ = {v.html_absolute, v.doc,       v.prev_doc,       v.up_doc,        v.next_doc,
                 v.prev_ref,      v.index_ref, v.up_ref,         v.next_ref,      v.deco_ref,
                 v.first_doc,     v.last_doc,  v.first_path_doc, v.last_path_doc, v.first_ref,
                 v.last_ref,      v.first_path_ref, v.last_path_ref};
        kept_.assign(refs_.size(), ZNSVariable{});
        for (size_t i = 0; i < refs_.size(); ++i)
            if (refs_[i]) refs_[i]->copy(kept_[i]);
    }
    void restore() {
        for (size_t i = 0; i < refs_.size(); ++i)
            if (refs_[i]) kept_[i].copy(*refs_[i]);
        const Skriptvariablen& v = v_;
        for (const ZNSWertRef* ref : {&v.first_page_doc, &v.last_page_doc, &v.first_page_ref, &v.last_page_ref})
            variable_setzen(*ref, "");
    }

private:
    const Skriptvariablen& v_;
    std::vector<ZNSWertRef> refs_;
    std::vector<ZNSVariable> kept_;
};

void clear_picture_variables(const Skriptvariablen& v) {
    for (const ZNSWertRef* ref : {&v.count_cur_all_files, &v.count_cur_file, &v.count_prev_file, &v.count_next_file,
                                  &v.count_cur_row, &v.count_cur_file_in_row, &v.count_cur_file_in_page})
        variable_setzen(*ref, int32_t{0});
    for (const ZNSWertRef* ref : {&v.file, &v.ext, &v.file_original, &v.ext_original, &v.date, &v.time})
        variable_setzen(*ref, "");
    variable_setzen(v.size_byte, int32_t{0});
    variable_setzen(v.size_kbyte, 0.0);
    variable_setzen(v.size_mbyte, 0.0);
    variable_setzen(v.dim, "0 x 0");
    for (const ZNSWertRef* ref : {&v.dimx, &v.dimy, &v.dimx_original, &v.dimy_original, &v.thumb_dimx, &v.thumb_dimy})
        variable_setzen(*ref, int32_t{0});
    for (const ZNSWertRef* ref : {&v.src_doc, &v.src_ref, &v.pic_ref, &v.thumb_ref}) variable_setzen(*ref, "");
}

class Loop {
public:
    explicit Loop(Lauf& lauf)
        : lauf_(lauf), run_(lauf.zustand), job_(lauf.auftrag), state_(lauf.schleife), v_(lauf.variablen),
          port_(lauf.port), made_(lauf.herstellung), shown_(lauf.port, lauf.schleife.PfadbalkenAktiv), thumbs_(lauf) {}

    // With a maker the pictures are made in their turn; without one they
    // were made before (Bildherstellung::vorab).
    void run(Bildmacher* maker) {
        maker_ = maker;
        const int32_t n = static_cast<int32_t>(job_.verzeichnisse.size());
        grenzen_ = laufgrenzen(job_.verzeichnisse);
        for (int32_t i = 1; i <= n; ++i) {
            if (!directory(i, n)) {
                state_.abgebrochen = true;
                return;
            }
            if (CancelRequested) return;
        }
    }

    // A page left open must not replace the page an earlier run completed.
    void abbrechen() { thumbs_.abbrechen(); }

private:
    bool directory(int32_t i, int32_t n) {
        Verzeichnissatz& d = job_.verzeichnisse[static_cast<size_t>(i) - 1];
        state_.VerzeichnisAktuell = i;
        state_.VerzeichnisVorher = i - 1;
        state_.VerzeichnisNachher = i < n ? i + 1 : 0;
        // The pictures made before stopped where a stop came.
        if (made_.gestoppt_in != 0 && static_cast<size_t>(i) > made_.gestoppt_in) {
            CancelRequested = true;
            return true;
        }
        shown_.betreten(d);

        const std::string& root = job_.cloneverzeichnis;
        // The clone and thumbnail folders, made with the pictures before or
        // now; the run stops at a directory whose folder could not be made.
        if (made_.vorab ? static_cast<size_t>(i) == made_.angehalten_bei : !bildordner_anlegen(lauf_, i))
            return false;
        Bildordner folders = bildordner(lauf_, d);
        state_.Cloneordner = std::move(folders.cloneordner);
        state_.Thumbordner = std::move(folders.thumbordner);
        state_.Bildseitenordner.clear();
        shown_.zuruecksetzen(d, bilder_im_verzeichnis(d));
        if (run_.HtmlErzeugen && !schleifenordner_anlegen(lauf_, bildseitenordner(root, d, run_.BildseitenErzeugen),
                                                          "ErrHTMLImageMkDir", state_.Bildseitenordner))
            return false;
        state_.Webpfad = d.relativer_pfad;
        state_.BilderImPfad = bilder_im_verzeichnis(d);
        if (run_.HtmlErzeugen && run_.ThumbseitenErzeugen) thumbs_.verzeichnis_beginnen(static_cast<size_t>(i));

        verzeichnisvariablen_setzen(lauf_, i, n);
        skriptfunktion_ausfuehren(0, "_initpath");

        shown_.starten();
        bool ok = true;
        try {
            for (int32_t j = 1; j <= state_.BilderImPfad; ++j) {
                if (!picture_step(i, n, j)) break;
            }
        } catch (const SeitendateiFehler& e) {
            seitenfehler_melden(lauf_, e, run_.texte.InfHTMLThumb);
            thumbs_.abbrechen();
            ok = false;
        }
        shown_.verlassen(d);
        if (CancelRequested) thumbs_.abbrechen();
        return ok;
    }

    // False when the picture loop is to end.
    bool picture_step(int32_t i, int32_t n, int32_t j) {
        if (abbruch_pruefen() || basis_verloren(lauf_)) return false;
        // Pictures made before: the making stopped before this one.
        if (made_.vorab && static_cast<size_t>(i) == made_.gestoppt_in &&
            static_cast<size_t>(j) > made_.gestoppt_nach) {
            CancelRequested = true;
            return false;
        }
        Verzeichnissatz& d = job_.verzeichnisse[static_cast<size_t>(i) - 1];
        const std::shared_ptr<ZNImageFile>& record = d.bilddateien[static_cast<size_t>(j) - 1];
        RunPicture& picture = *run_.AktuellesBild;
        Thumbseiten& thumbs = thumbs_;
        const bool thumb_pages = run_.HtmlErzeugen && run_.ThumbseitenErzeugen;

        run_.Seitenart = "Thumb";
        ++run_.BildNummerGesamt;
        state_.BildNummerImPfad = j;
        port_.overall_progress_value(run_.BildNummerGesamt);
        shown_.bild(j);
        run_.Wurzelpraefix = run_.ThumbseitenPraefix;

        if (thumb_pages) {
            if (abbruch_pruefen()) return false;
            thumbs.zelle_oeffnen(j);
        }
        bildzaehler_setzen(lauf_, i, n, j, run_.BildNummerGesamt,
                           {thumbs.zeile, thumbs.zellen_in_zeile, thumbs.BildNummerAufSeite});

        if (maker_ != nullptr) {
            // Made in its turn: a picture that could not be made after all
            // keeps its place in the pages, planned with it (Cancel stops).
            if (!maker_->machen(i, j) && CancelRequested) return false;
        } else {
            // Made (and shown) before the pages were planned: the picture
            // object stands for it as if it had just made it, with its facts
            // in the record, shown from now on, and its metadata read from
            // the original.
            picture.OriginalPfad(job_.basisverzeichnis + "/" + d.relativer_pfad);
            picture.ClonePfad(job_.cloneverzeichnis + "/" + d.relativer_pfad);
            picture.ThumbPfad(state_.Thumbordner);
            picture.ImageFile(record);
            picture.release_buffers();
            run_.Faktenstand = run_.BildNummerGesamt;
        }
        // Every script that runs for this picture ("_initpic", the picture
        // page and the thumbnail cell) reads its EXIF, IPTC and comments.
        CurrentPictureScope current(picture.metadata());
        bildvariablen_setzen(v_, *record);

        if (run_.HtmlErzeugen) {
            if (abbruch_pruefen()) return false;
            if (run_.BildseitenErzeugen) picture_page(i, j);
            const std::string page_name = bildseitenname(run_, job_.auswertelevel, d, j);
            variable_setzen(v_.src_doc, page_name);
            std::string target;
            if (run_.BildseitenErzeugen) {
                target = job_.auswertelevel == 0 ? page_name + run_.HtmlEndung
                                                 : d.name + "/" + page_name + run_.HtmlEndung;
            } else {
                target = ohne_punktordner(run_.ThumbseitenPraefix + state_.Webpfad + "/" + record->CDateiname + "." +
                                          record->CDateiart);
            }
            variable_setzen(v_.src_ref, url_kodieren(target));
        }
        if (thumb_pages) thumbs.zelle_schreiben(*record, picture.ThumbDurchführen());
        if (run_.HtmlErzeugen) clear_picture_variables(v_);
        if (thumb_pages) thumbs.zelle_schliessen(j);
        shown_.nach_bild(j, state_.BilderImPfad);
        return true;
    }

    void picture_page(int32_t i, int32_t j) {
        const ZNImageFile& record = *job_.verzeichnisse[static_cast<size_t>(i) - 1].bilddateien[static_cast<size_t>(j) - 1];
        RunPicture& picture = *run_.AktuellesBild;
        ThumbnailPageValues kept(v_);
        kept.keep();
        run_.Seitenart = "Image";
        run_.Wurzelpraefix = run_.BildseitenPraefix;
        variable_setzen(v_.deco_ref, url_kodieren(run_.BildseitenPraefix + setting_text(kSetDecoPath)));
        // The links as a user writes them: the base folder's own pictures
        // (level 0, folder ".") without a "./" in the middle.
        variable_setzen(v_.pic_ref, url_kodieren(ohne_punktordner(run_.BildseitenPraefix + state_.Webpfad + "/" +
                                                                  record.CDateiname + "." + record.CDateiart)));
        if (picture.ThumbDurchführen()) {
            variable_setzen(v_.thumb_ref,
                            url_kodieren(ohne_punktordner(run_.BildseitenPraefix + setting_text(kSetThumbDirname) + "/" +
                                                          state_.Webpfad + "/" + record.TDateiname + "." +
                                                          record.TDateiart)));
        } else {
            variable_setzen(v_.thumb_ref, "");
        }
        if (!run_.Indexverweis.empty()) {
            // The index reference leads from a thumbnail page; a picture page
            // reaches it through its own thumbnail page's folder.
            variable_setzen(v_.index_ref, run_.BildZuThumbPraefix + run_.Indexverweis);
            variable_setzen(v_.up_ref, run_.Indexverweis);
        }
        const Thumbseiten& thumbs = thumbs_;
        Bildseitenlage lage;
        if (run_.ThumbseitenErzeugen) {
            lage = {thumbs.BildNummerAufSeite, thumbs.BilderAufSeite, thumbs.ErstesBildDerSeite,
                    thumbs.LetztesBildDerSeite};
        }
        const std::string thumb_page = run_.ThumbseitenErzeugen ? thumbs.aktueller_seitenname() : std::string();
        // A picture page that could not be made stops the run as a fault.
        if (bildseite_schreiben(lauf_, i, j, thumb_page, run_.BildZuThumbPraefix, state_.Bildseitenordner, lage, grenzen_) != 1) {
            CancelRequested = true;
            state_.abgebrochen = true;
        }
        run_.Seitenart = "Thumb";
        run_.Wurzelpraefix = run_.ThumbseitenPraefix;
        kept.restore();
    }

    Lauf& lauf_;
    Laufzustand& run_;
    LaufAuftrag& job_;
    Schleifenzustand& state_;
    const Skriptvariablen& v_;
    RunPort& port_;
    const Bildherstellung& made_;
    Verzeichnisanzeige shown_;
    Thumbseiten thumbs_;
    Bildmacher* maker_ = nullptr;
    Laufgrenzen grenzen_;
};

}  // namespace

void verzeichnisschleife(Lauf& lauf) {
    lauf.schleife = Schleifenzustand{};
    struct DeadlineEnd {
        ~DeadlineEnd() { clear_stop_deadline(); }
    } deadline_end;
    Loop loop(lauf);
    try {
        if (bilder_vorab(lauf)) {
            lauf.port.overall_progress_part(RunPort::Laufteil::bilder);
            bilder_machen(lauf);
            // Made from a base folder that went away: no page follows.
            if (lauf.zustand.basis_weg) return;
            // A stop during the making keeps the pages of the pictures made:
            // the pages follow up to where it came, and stop there.
            // They get a few seconds: a run ends within moments of a stop,
            // also one with many pages or a slow template; what is not
            // written by then ends as at a second stop.
            const bool stopped = lauf.herstellung.gestoppt_in != 0;
            if (stopped) {
                lauf.port.stop_taken();
                CancelRequested = false;
                set_stop_deadline(kSeitenNachStopp);
            }
            // The pages follow the pictures: the status no longer names the
            // last picture made (a terminal's progress line would repeat it
            // through the pages' count).
            lauf.port.status_text(lauftext("InfHTMLPagesCreate", {}));
            lauf.port.overall_progress_part(RunPort::Laufteil::seiten);
            loop.run(nullptr);
            lauf.zustand.Faktenstand = -1;
            if (stopped) CancelRequested = true;
        } else {
            // The pixels the check makes are not made twice.
            auto prepared = std::make_shared<PreparedPictures>();
            bilder_pruefen(lauf, prepared.get());
            if (CancelRequested) return;
            Bildmacher maker(lauf, prepared);
            loop.run(&maker);
        }
    } catch (...) {
        // The run reports the error; a page left open must not replace the
        // page an earlier run completed.
        loop.abbrechen();
        lauf.schleife.abgebrochen = true;
        lauf.zustand.Faktenstand = -1;
        throw;
    }
}

}  // namespace galvora
