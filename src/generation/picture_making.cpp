#include "generation/picture_making.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "foundation/string_helpers.h"
#include "foundation/worker_threads.h"
#include "generation/loop_steps.h"
#include "generation/metadata_accessors.h"
#include "generation/page_skeleton.h"
#include "generation/prepared_pictures.h"
#include "generation/run.h"
#include "generation/run_accessors.h"
#include "generation/run_port.h"
#include "generation/run_statistics.h"
#include "generation/run_texts.h"
#include "generation/run_variables.h"
#include "generation/yielding_wait.h"
#include "image/image_file_record.h"
#include "image/picture_io.h"
#include "picture/prepared_pixels.h"
#include "profile/clone_effect_list.h"
#include "profile/profile_lists.h"
#include "script/engine.h"

namespace galvora {

namespace {

const CCloneEffekte& laufeffekte(const Lauf& lauf) {
    return lauf.auftrag.effekte != nullptr ? *lauf.auftrag.effekte : WorkingCloneEffects();
}

// Where directory i's pictures start in the run's count (entry i - 1), and
// past the last one.
std::vector<size_t> bildanfaenge(const std::vector<Verzeichnissatz>& dirs) {
    std::vector<size_t> first(1, 0);
    for (const Verzeichnissatz& d : dirs) first.push_back(first.back() + static_cast<size_t>(bilder_im_verzeichnis(d)));
    return first;
}

// What the picture object is given for picture j of directory i.
PictureJob bildauftrag(const Lauf& lauf, int32_t i, int32_t j) {
    const LaufAuftrag& job = lauf.auftrag;
    const Verzeichnissatz& d = job.verzeichnisse[static_cast<size_t>(i) - 1];
    PictureJob result;
    result.original_folder = job.basisverzeichnis + "/" + d.relativer_pfad;
    result.clone_folder = job.cloneverzeichnis + "/" + d.relativer_pfad;
    result.thumb_folder = bildordner(lauf, d).thumbordner;
    result.record = d.bilddateien[static_cast<size_t>(j) - 1];
    return result;
}

// Per directory, the positions (0-based) of its pictures that cannot be made:
// they leave their directories and every count, as the unreadable ones the
// collection sorted out.
void nicht_machbare_auslassen(Lauf& lauf, const std::vector<std::vector<size_t>>& failed) {
    LaufAuftrag& job = lauf.auftrag;
    Laufzustand& run = lauf.zustand;
    int32_t removed = 0;
    for (size_t i = 0; i < failed.size(); ++i) {
        Verzeichnissatz& d = job.verzeichnisse[i];
        d.bilddateien.resize(static_cast<size_t>(bilder_im_verzeichnis(d)));
        for (auto at = failed[i].rbegin(); at != failed[i].rend(); ++at) {
            run.Ausgelassen.emplace_back(i, d.bilddateien[*at]);
            const int64_t bytes = d.bilddateien[*at]->OBytes;
            d.bilddateien.erase(d.bilddateien.begin() + static_cast<std::ptrdiff_t>(*at));
            d.bildbytes -= bytes;
            job.bildbytes_gesamt -= bytes;
            job.basis_bildanzahl -= 1;
            ++removed;
        }
        d.bildanzahl = static_cast<int32_t>(d.bilddateien.size());
    }
    if (removed == 0) return;
    run.BilderGesamt -= removed;
    run.bildsummen = bildsummen(job.verzeichnisse);
    lauf.port.overall_progress_max(run.BilderGesamt);
    laufzahlen_setzen(lauf);
    laufverweise_setzen(lauf);
}

}  // namespace

bool bilder_vorab(const Lauf& lauf) {
    return zns() == nullptr || !clones_run_scripts(*lauf.zustand.AktuellesBild, laufeffekte(lauf));
}

Bildordner bildordner(const Lauf& lauf, const Verzeichnissatz& d) {
    const std::string& root = lauf.auftrag.cloneverzeichnis;
    const RunPicture& picture = *lauf.zustand.AktuellesBild;
    Bildordner folders;
    if (picture.ClonenDurchführen()) folders.cloneordner = std::string(trim_blanks(root + "/" + d.relativer_pfad));
    if (picture.ThumbDurchführen()) folders.thumbordner = std::string(trim_blanks(thumbnail_ordner(root, d)));
    return folders;
}

bool bildordner_anlegen(Lauf& lauf, int32_t i) {
    const LaufAuftrag& job = lauf.auftrag;
    const Verzeichnissatz& d = job.verzeichnisse[static_cast<size_t>(i) - 1];
    const RunPicture& picture = *lauf.zustand.AktuellesBild;
    std::string made;
    if ((picture.ClonenDurchführen() &&
         !schleifenordner_anlegen(lauf, job.cloneverzeichnis + "/" + d.relativer_pfad, "ErrClonesMkDir", made)) ||
        (picture.ThumbDurchführen() &&
         !schleifenordner_anlegen(lauf, thumbnail_ordner(job.cloneverzeichnis, d), "ErrThumbMkDir", made))) {
        lauf.herstellung.angehalten_bei = static_cast<size_t>(i);
        return false;
    }
    return true;
}

Bildmacher::Bildmacher(Lauf& lauf, std::shared_ptr<PreparedPictures> prepared)
    : lauf_(lauf), erste_(bildanfaenge(lauf.auftrag.verzeichnisse)) {
    pipeline_ = std::make_unique<PicturePipeline>(*lauf.zustand.AktuellesBild, laufeffekte(lauf), lauf.bildfabrik,
                                                  [this](size_t index) { return auftrag_nr(index); },
                                                  std::move(prepared));
}

Bildmacher::~Bildmacher() = default;

bool Bildmacher::machen(int32_t i, int32_t j) {
    Laufzustand& run = lauf_.zustand;
    RunPicture& picture = *run.AktuellesBild;
    // The pixels the picture before left (its pages are written) go before
    // the memory this one takes is judged.
    picture.release_buffers();
    if (basis_verloren(lauf_)) return false;
    PictureJob job = bildauftrag(lauf_, i, j);
    job.box = lauf_.port.control_picture();
    picture.OriginalPfad(job.original_folder);
    picture.ClonePfad(job.clone_folder);
    picture.ThumbPfad(job.thumb_folder);
    picture.ImageFile(job.record);
    picture.PictureBox(job.box);
    ErrorInfo error;
    bool ok = false;
    {
        // The scripts of its making read its EXIF, IPTC and comments.
        CurrentPictureScope current(picture.metadata());
        ok = pipeline_->DoIt(erste_[static_cast<size_t>(i) - 1] + static_cast<size_t>(j) - 1, job, error);
    }
    if (!ok) {
        // Not the picture's fault where its base folder went away meanwhile.
        if (bild_angehalten(error) || basis_verloren(lauf_)) return false;
        ++run.FehlerhafteBilder;
        if (bildfehler_fragen(lauf_, error, picture.ErrImage())) CancelRequested = true;
        return false;
    }
    if (!picture.colour_profile_not_used().empty())
        lauf_.port.log_line(lauftext("InfProfileNotUsed", {picture.colour_profile_not_used()}));
    if (picture.CloneErstellt()) ++run.Clonezaehler;
    if (picture.ThumbErstellt()) ++run.Thumbzaehler;
    if (run.BilderUmgesetzt == 0 || letztes_verzeichnis_ != i) ++run.VerzeichnisseUmgesetzt;
    letztes_verzeichnis_ = i;
    ++run.BilderUmgesetzt;
    // The bytes the closing counts of a complete run give: its clones' where
    // it writes an index or frame page (the clone is the original without
    // clones), else the originals'.
    run.BytesUmgesetzt += run.IndexErzeugen || run.FrameErzeugen ? job.record->CBytes : job.record->OBytes;
    lauf_.port.status_text(bildprotokoll_text(run.texte.InfImageLog, *job.record));
    return true;
}

std::optional<PictureJob> Bildmacher::auftrag_nr(size_t index) const {
    const auto after = std::upper_bound(erste_.begin(), erste_.end(), index);
    if (after == erste_.begin() || after == erste_.end()) return std::nullopt;
    const auto i = static_cast<int32_t>(after - erste_.begin());
    PictureJob job = bildauftrag(lauf_, i, static_cast<int32_t>(index - erste_[static_cast<size_t>(i) - 1]) + 1);
    job.box = lauf_.port.control_picture();
    return job;
}

namespace {

// Every picture made before the pages.
class Making {
public:
    explicit Making(Lauf& lauf) : lauf_(lauf), run_(lauf.zustand), job_(lauf.auftrag), made_(lauf.herstellung) {}

    void run() {
        made_ = Bildherstellung{};
        made_.vorab = true;
        // Until its turn in the pages, a picture's record shows scripts no
        // clone or thumbnail facts, as before it was made.
        run_.Faktenstand = 0;
        const std::vector<Verzeichnissatz>& dirs = job_.verzeichnisse;
        failed_.assign(dirs.size(), {});
        {
            Bildmacher maker(lauf_);
            for (int32_t i = 1; i <= static_cast<int32_t>(dirs.size()); ++i) {
                if (!directory(maker, i)) break;
            }
        }
        nicht_machbare_auslassen(lauf_, failed_);
        // The pages count their pictures from the start again.
        run_.BildNummerGesamt = 0;
    }

private:
    // False when the making stops: a folder that cannot be made, or a cancel.
    bool directory(Bildmacher& maker, int32_t i) {
        const Verzeichnissatz& d = job_.verzeichnisse[static_cast<size_t>(i) - 1];
        Verzeichnisanzeige shown(lauf_.port, bar_);
        shown.betreten(d);
        if (!bildordner_anlegen(lauf_, i)) return false;
        const int32_t m = bilder_im_verzeichnis(d);
        shown.zuruecksetzen(d, m);
        shown.starten();
        size_t made = 0;
        int32_t j = 1;
        for (; j <= m; ++j) {
            if (abbruch_pruefen()) break;
            shown.bild(j);
            // The running number the picture has in the pages, for the
            // progress and for whoever watches the run.
            lauf_.port.overall_progress_value(++run_.BildNummerGesamt);
            if (maker.machen(i, j)) {
                ++made;
            } else {
                failed_[static_cast<size_t>(i) - 1].push_back(static_cast<size_t>(j) - 1);
            }
            // Nothing of the picture's pixels is held until its pages.
            run_.AktuellesBild->release_buffers();
            shown.nach_bild(j, m);
            if (CancelRequested) break;  // Cancel in the "Image-Error" question
        }
        shown.verlassen(d);
        if (j <= m) {
            made_.gestoppt_in = static_cast<size_t>(i);
            made_.gestoppt_nach = made;
        }
        return j > m;
    }

    Lauf& lauf_;
    Laufzustand& run_;
    LaufAuftrag& job_;
    Bildherstellung& made_;
    bool bar_ = false;
    std::vector<std::vector<size_t>> failed_;
};

}  // namespace

void bilder_machen(Lauf& lauf) { Making(lauf).run(); }

namespace {

// Every picture read as its making would read it, on the worker threads, at
// most as many at once as there are workers and within the memory budget;
// metafiles on the run's thread with none in flight. The run's thread
// looks for a stop while it waits.
// What the reading makes that the pictures' making in turn can take (the
// resized clone and thumbnail) is kept, within half the pictures' share of
// the budget.
class Checking {
public:
    Checking(Lauf& lauf, PreparedPictures* keep) : lauf_(lauf), keep_(keep) {}
    ~Checking() { wait_while([this] { return running_ > 0; }, false); }
    Checking(const Checking&) = delete;
    Checking& operator=(const Checking&) = delete;

    void run() {
        const std::vector<Verzeichnissatz>& dirs = lauf_.auftrag.verzeichnisse;
        const size_t workers = worker_count();
        budget_ = budget_share_.pictures();
        // The pixels of every picture are kept for its turn, from the first
        // on, as long as they take no more than half the pictures' share of
        // the budget: the other half is left to the pictures being read
        // meanwhile and, in the pages, to the pixels the workers make ahead
        // of the pictures past those kept (picture_pipeline.h). So a photo is
        // decoded once while the budget holds its pixels. The run that makes
        // one picture after the other keeps none.
        if (keep_ != nullptr && !serial_run_requested()) keep_budget_ = budget_ / 2;
        std::vector<Place> here;  // checked on this thread
        for (int32_t i = 1; i <= static_cast<int32_t>(dirs.size()) && !CancelRequested; ++i) {
            for (int32_t j = 1; j <= bilder_im_verzeichnis(dirs[static_cast<size_t>(i) - 1]); ++j) {
                // Past the share of the budget, pixels made would be let go.
                const Place place{i, j, keeping_ && kept() < keep_budget_};
                const Job job = job_of(place);
                std::shared_ptr<RunPicture> object;
                if (workers > 0) object = take_object(job);
                if (!object) {
                    here.push_back(place);
                    continue;
                }
                const uint64_t need = object->memory_need(true);
                wait_while([&] { return running_ >= workers || (running_ > 0 && need_ + need + kept() > budget_); },
                           true);
                if (CancelRequested) break;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    ++running_;
                    need_ += need;
                }
                const bool queued = run_on_worker([this, place, object, need, record = job.run_record] {
                    check(place, object, record);
                    // Told under the lock: once it is free, this object may end.
                    std::lock_guard<std::mutex> lock(mutex_);
                    --running_;
                    need_ -= need;
                    changed_.notify_all();
                });
                if (!queued) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    --running_;
                    need_ -= need;
                    here.push_back(place);
                }
            }
        }
        wait_while([this] { return running_ > 0; }, true);
        for (const Place& place : here) {
            if (abbruch_pruefen()) return;
            const Job job = job_of(place);
            std::shared_ptr<RunPicture> object = take_object(job);
            if (!object) continue;
            // Alone, but beside the pixels kept: not shared out where the
            // budget would not hold that.
            const UnsharedReads unshared(object->memory_need(false) + kept() > budget_);
            check(place, object, job.run_record);
        }
        if (CancelRequested) return;
        report();
    }

private:
    struct Place {
        int32_t i = 0, j = 0;
        bool keep = false;  // its pixels are kept
        bool operator<(const Place& o) const { return i != o.i ? i < o.i : j < o.j; }
    };
    struct Failure {
        Place place;
        ErrorInfo error;
        std::string err_image;
    };

    // A picture's job, with a record of its own for what the check finds,
    // and the run's record of it.
    struct Job : PictureJob {
        std::shared_ptr<ZNImageFile> run_record;
    };
    Job job_of(const Place& place) const {
        Job job{bildauftrag(lauf_, place.i, place.j), nullptr};
        job.run_record = job.record;
        job.record = std::make_shared<ZNImageFile>(*job.record);
        return job;
    }

    uint64_t kept() const { return keep_ != nullptr ? keep_->bytes() : 0; }

    // A picture object configured like the run's, given the job.
    std::shared_ptr<RunPicture> take_object(const PictureJob& job) {
        std::shared_ptr<RunPicture> object;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!spare_.empty()) {
                object = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        if (!object) {
            object = lauf_.neues_bild();
            if (!object) return nullptr;
            bildobjekt_konfigurieren(*object, laufeffekte(lauf_));
        }
        object->OriginalPfad(job.original_folder);
        object->ClonePfad(job.clone_folder);
        object->ThumbPfad(job.thumb_folder);
        object->ImageFile(job.record);
        object->PictureBox(nullptr);
        return object;
    }

    // On a worker, or on the run's thread.
    void check(const Place& place, std::shared_ptr<RunPicture> object, const std::shared_ptr<ZNImageFile>& record) {
        ErrorInfo error;
        bool ok = true;
        auto pixels = place.keep ? std::make_shared<PreparedPixels>() : nullptr;
        try {
            ok = object->can_be_made(error, pixels.get());
        } catch (const std::exception&) {
            ok = true;  // not known: its making will tell
            pixels.reset();
        }
        // Once the pixels of a picture do not fit, those after it are not made.
        if (ok && pixels && pixels->bytes() > 0 && !keep_->put(record, std::move(pixels), keep_budget_))
            keeping_ = false;
        // A picture that ran out of memory beside others may be made alone;
        // one whose read gave up for a stop is not made at all.
        if (!ok && (memory_ran_out(error) || bild_angehalten(error))) ok = true;
        const std::string err_image = ok ? std::string() : object->ErrImage();
        object->release_buffers();
        std::lock_guard<std::mutex> lock(mutex_);
        if (!ok) failures_.push_back(Failure{place, std::move(error), err_image});
        spare_.push_back(std::move(object));
    }

    // Waits while `condition` holds; with `yield`, looking for a stop
    // meanwhile (yielding_wait.h).
    template <class Condition>
    void wait_while(Condition condition, bool yield) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (yield) {
            wait_yielding(lock, changed_, [&] { return !condition(); });
        } else {
            changed_.wait(lock, [&] { return !condition(); });
        }
    }

    // In the order of the run, each picture that cannot be made is named and
    // asked about; Cancel stops the run.
    void report() {
        // Read from a base folder that went away meanwhile, they failed for it.
        if (!failures_.empty() && basis_verloren(lauf_)) return;
        std::sort(failures_.begin(), failures_.end(),
                  [](const Failure& a, const Failure& b) { return a.place < b.place; });
        std::vector<std::vector<size_t>> failed(lauf_.auftrag.verzeichnisse.size());
        for (const Failure& failure : failures_) {
            ++lauf_.zustand.FehlerhafteBilder;
            failed[static_cast<size_t>(failure.place.i) - 1].push_back(static_cast<size_t>(failure.place.j) - 1);
            if (bildfehler_fragen(lauf_, failure.error, failure.err_image)) {
                CancelRequested = true;
                return;
            }
        }
        nicht_machbare_auslassen(lauf_, failed);
    }

    Lauf& lauf_;
    PreparedPictures* keep_;
    PictureBudget budget_share_;
    uint64_t budget_ = 0;
    uint64_t keep_budget_ = 0;  // of the pixels kept
    std::atomic<bool> keeping_{true};
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t running_ = 0;
    uint64_t need_ = 0;
    std::vector<std::shared_ptr<RunPicture>> spare_;
    std::vector<Failure> failures_;
};

}  // namespace

void bilder_pruefen(Lauf& lauf, PreparedPictures* keep) {
    lauf.herstellung = Bildherstellung{};
    Checking(lauf, keep).run();
}

}  // namespace galvora
