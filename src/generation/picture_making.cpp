#include "generation/picture_making.h"

#include <algorithm>
#include <optional>

#include "foundation/string_helpers.h"
#include "generation/loop_steps.h"
#include "generation/metadata_accessors.h"
#include "generation/page_skeleton.h"
#include "generation/picture_pipeline.h"
#include "generation/run_accessors.h"
#include "generation/run.h"
#include "generation/run_port.h"
#include "generation/run_statistics.h"
#include "generation/run_variables.h"
#include "generation/settings_access.h"
#include "generation/thumbnail_pages.h"
#include "image/image_file_record.h"
#include "profile/clone_effect_list.h"
#include "profile/profile_lists.h"
#include "script/engine.h"

namespace galvora {

namespace {

class Making {
public:
    explicit Making(Lauf& lauf)
        : lauf_(lauf), run_(lauf.zustand), job_(lauf.auftrag), made_(lauf.herstellung), port_(lauf.port) {}

    void run() {
        made_ = Bildherstellung{};
        const std::vector<Verzeichnissatz>& dirs = job_.verzeichnisse;
        const auto n = static_cast<int32_t>(dirs.size());
        failed_.assign(dirs.size(), {});
        // Where each directory's pictures start in the run's count.
        first_.assign(1, 0);
        for (const Verzeichnissatz& d : dirs)
            first_.push_back(first_.back() + static_cast<size_t>(bilder_im_verzeichnis(d)));
        const CCloneEffekte* effects = job_.effekte != nullptr ? job_.effekte : &WorkingCloneEffects();
        scripts_ = zns() != nullptr && clones_run_scripts(*run_.AktuellesBild, *effects);
        {
            PicturePipeline pipeline(*run_.AktuellesBild, *effects, lauf_.bildfabrik,
                                     [this](size_t index) { return job_at(index); });
            for (int32_t i = 1; i <= n && !CancelRequested; ++i) {
                if (!directory(pipeline, i, n)) break;
            }
        }
        leave_out_failed();
        // The pages count their pictures from the start again.
        run_.BildNummerGesamt = 0;
    }

private:
    // False when the making stops: a folder that cannot be made, or a cancel.
    bool directory(PicturePipeline& pipeline, int32_t i, int32_t n) {
        const Verzeichnissatz& d = job_.verzeichnisse[static_cast<size_t>(i) - 1];
        const RunPicture& picture = *run_.AktuellesBild;
        Bildherstellung::Verzeichnis& folders = made_.verzeichnisse.emplace_back();
        const std::string clones = job_.cloneverzeichnis + "/" + d.relativer_pfad;
        if ((picture.ClonenDurchführen() &&
             !schleifenordner_anlegen(lauf_, clones, "ErrClonesMkDir", folders.cloneordner)) ||
            (picture.ThumbDurchführen() && !schleifenordner_anlegen(lauf_, thumbnail_ordner(job_.cloneverzeichnis, d),
                                                                     "ErrThumbMkDir", folders.thumbordner))) {
            made_.angehalten_bei = static_cast<size_t>(i);
            return false;
        }
        // Scripts that run while a picture is made (the "_clone" hook, text
        // stamps) see its directory's and its own counters, as in its turn.
        verzeichnisvariablen_setzen(lauf_, i, n);
        const int32_t m = bilder_im_verzeichnis(d);
        for (int32_t j = 1; j <= m; ++j) {
            if (abbruch_pruefen() || !picture_made(pipeline, i, n, j)) return false;
        }
        return true;
    }

    // False when the run is to stop (Cancel in the "Image-Error" question).
    bool picture_made(PicturePipeline& pipeline, int32_t i, int32_t n, int32_t j) {
        RunPicture& picture = *run_.AktuellesBild;
        // The running number the picture has in the pages, also for the
        // progress and the script built-ins while it is made.
        const int32_t number = ++run_.BildNummerGesamt;
        port_.overall_progress_value(number);
        run_.Seitenart = "Thumb";
        run_.Wurzelpraefix = run_.ThumbseitenPraefix;
        bildzaehler_setzen(lauf_, i, n, j, number, cell(i, j));

        const PictureJob job = picture_job(i, j);
        picture.OriginalPfad(job.original_folder);
        picture.ClonePfad(job.clone_folder);
        picture.ThumbPfad(job.thumb_folder);
        picture.ImageFile(job.record);
        picture.PictureBox(job.box);
        // The record keeps what it held until the picture's turn in the
        // pages; what making it wrote there waits in the picture's result.
        const ZNImageFile before = *job.record;
        ZNSGlobaleVariableArray::Stand globals_before;
        if (scripts_) globals_before = zns()->gvar_oba.stand();
        bool ok = false;
        ErrorInfo error;
        {
            CurrentPictureScope current(picture.metadata());
            ok = pipeline.DoIt(first_[static_cast<size_t>(i) - 1] + static_cast<size_t>(j) - 1, job, error);
        }
        bool stop = false;
        if (ok) {
            Bildergebnis& result = made_.verzeichnisse.back().bilder.emplace_back(
                Bildergebnis{picture.CloneErstellt(), picture.ThumbErstellt(), Bildfakten::aus(*job.record), {}});
            if (scripts_) result.globale = zns()->gvar_oba.geaendert_seit(globals_before);
            if (result.clone_erstellt) ++run_.Clonezaehler;
            if (result.thumb_erstellt) ++run_.Thumbzaehler;
            if (run_.BilderUmgesetzt == 0 || last_directory_ != i) ++run_.VerzeichnisseUmgesetzt;
            last_directory_ = i;
            ++run_.BilderUmgesetzt;
            run_.BytesUmgesetzt += result.fakten.OBytes;
            port_.status_text(bildprotokoll_text(run_.texte.InfImageLog, *job.record));
        } else {
            failed_[static_cast<size_t>(i) - 1].push_back(static_cast<size_t>(j) - 1);
            stop = bildfehler_fragen(lauf_, error, picture.ErrImage());
        }
        before.copy(*job.record);
        // Nothing of the picture's pixels is held until its pages.
        picture.release_buffers();
        if (stop) CancelRequested = true;
        return !stop;
    }

    // The place the thumbnail page will give picture j.
    Zellenlage cell(int32_t i, int32_t j) const {
        Zellenlage place;
        if (!run_.HtmlErzeugen || !run_.ThumbseitenErzeugen) return place;
        const Verzeichnissatz& d = job_.verzeichnisse[static_cast<size_t>(i) - 1];
        const int64_t per_line = std::max<int64_t>(run_.ThumbsProZeile, 1);
        const int64_t lines =
            zeilen_pro_seite(bilder_im_verzeichnis(d), run_.ZeilenProSeite, setting_is_one(kSetHtmlSplit));
        const int64_t per_page = std::max<int64_t>(lines * per_line, 1);
        const int64_t k = (j - 1) % per_page;
        place.auf_seite = static_cast<int32_t>(k + 1);
        place.in_zeile = static_cast<int32_t>(k % per_line + 1);
        place.zeile = static_cast<int32_t>(k / per_line + 1);
        return place;
    }

    // What the picture object is given for picture j of directory i. The
    // thumbnail folder of a directory not yet entered is the one its
    // creation will give.
    PictureJob picture_job(int32_t i, int32_t j) const {
        const Verzeichnissatz& d = job_.verzeichnisse[static_cast<size_t>(i) - 1];
        PictureJob job;
        job.original_folder = job_.basisverzeichnis + "/" + d.relativer_pfad;
        job.clone_folder = job_.cloneverzeichnis + "/" + d.relativer_pfad;
        if (static_cast<size_t>(i) <= made_.verzeichnisse.size()) {
            job.thumb_folder = made_.verzeichnisse[static_cast<size_t>(i) - 1].thumbordner;
        } else if (run_.AktuellesBild->ThumbDurchführen()) {
            job.thumb_folder = std::string(trim_blanks(thumbnail_ordner(job_.cloneverzeichnis, d)));
        }
        job.record = d.bilddateien[static_cast<size_t>(j) - 1];
        job.box = port_.control_picture();
        return job;
    }

    std::optional<PictureJob> job_at(size_t index) const {
        const auto after = std::upper_bound(first_.begin(), first_.end(), index);
        if (after == first_.begin() || after == first_.end()) return std::nullopt;
        const auto i = static_cast<int32_t>(after - first_.begin());
        return picture_job(i, static_cast<int32_t>(index - first_[static_cast<size_t>(i) - 1]) + 1);
    }

    // The pictures that could not be made leave their directories and every
    // count, as the unreadable ones the collection sorted out.
    void leave_out_failed() {
        int32_t removed = 0;
        for (size_t i = 0; i < failed_.size(); ++i) {
            Verzeichnissatz& d = job_.verzeichnisse[i];
            d.bilddateien.resize(static_cast<size_t>(bilder_im_verzeichnis(d)));
            for (auto at = failed_[i].rbegin(); at != failed_[i].rend(); ++at) {
                const int64_t bytes = d.bilddateien[*at]->OBytes;
                d.bilddateien.erase(d.bilddateien.begin() + static_cast<std::ptrdiff_t>(*at));
                d.bildbytes -= bytes;
                job_.bildbytes_gesamt -= bytes;
                job_.basis_bildanzahl -= 1;
                ++run_.FehlerhafteBilder;
                ++removed;
            }
            d.bildanzahl = static_cast<int32_t>(d.bilddateien.size());
        }
        if (removed == 0) return;
        run_.BilderGesamt -= removed;
        run_.bildsummen = bildsummen(job_.verzeichnisse);
        port_.overall_progress_max(run_.BilderGesamt);
        laufzahlen_setzen(lauf_);
        laufverweise_setzen(lauf_);
    }

    Lauf& lauf_;
    Laufzustand& run_;
    LaufAuftrag& job_;
    Bildherstellung& made_;
    RunPort& port_;
    std::vector<size_t> first_;
    // Per directory, the positions (0-based) of the pictures that failed.
    std::vector<std::vector<size_t>> failed_;
    int32_t last_directory_ = 0;
    // True when making a picture runs scripts.
    bool scripts_ = false;
};

}  // namespace

void bilder_machen(Lauf& lauf) { Making(lauf).run(); }

}  // namespace galvora
