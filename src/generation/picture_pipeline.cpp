#include "generation/picture_pipeline.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>

#include "foundation/memory_budget.h"
#include "foundation/worker_threads.h"
#include "generation/prepared_pictures.h"
#include "generation/run_picture.h"
#include "generation/yielding_wait.h"
#include "image/image_file_record.h"
#include "image/imaging_error.h"
#include "image/large_block.h"
#include "image/picture_io.h"
#include "image/picture_type.h"
#include "picture/prepared_pixels.h"
#include "picture/script_hooks.h"
#include "picture/zn_image_run.h"
#include "profile/clone_effect_list.h"
#include "profile/text_stamp.h"

namespace galvora {

namespace {

using Clock = std::chrono::steady_clock;

double microseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The texts of the list's text stamps when each only writes constant text
// (no script in it): by function name. Nothing when a stamp runs a script.
std::optional<std::map<std::string, std::string>> constant_stamp_texts(const CCloneEffekte& effects) {
    std::map<std::string, std::string> texts;
    for (long i = 1; i <= effects.count(); ++i) {
        if (dynamic_cast<const CTextStamp*>(effects.item(i).get()) == nullptr) continue;
        const std::string name = stempeltext_funktion(i);
        std::string text;
        if (script_function_defined(name) && !constant_script_output(name, text)) return std::nullopt;
        texts.emplace(name, std::move(text));
    }
    return texts;
}

std::string normal_path(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

}  // namespace

bool memory_ran_out(const ErrorInfo& error) {
    return error.number == 7 || error.number == imaging_error_number(ImagingFault::out_of_memory) ||
           error.description == "GlobalAlloc";
}

bool clone_making_runs_scripts(const CCloneEffekte& effects) {
    return script_function_defined("_clone") || !constant_stamp_texts(effects);
}

bool clones_run_scripts(const RunPicture& picture, const CCloneEffekte& effects) {
    return picture.ClonenDurchführen() && clone_making_runs_scripts(effects);
}

bool serial_run_requested() {
    const char* value = std::getenv("GALVORA_SERIAL");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

bool processing_ahead_requested() {
    const char* value = std::getenv("GALVORA_SERIAL");
    return value != nullptr && std::strcmp(value, "0") == 0;
}

// The files a picture's processing reads (the original, an existing clone
// and thumbnail) and writes (clone and thumbnail), named as DoIt names them.
struct PictureFiles {
    std::string original;
    std::string clone;  // empty without clones
    std::string thumb;  // empty without thumbnails

    PictureFiles(const PictureJob& job, bool clones, bool thumbs) {
        const ZNImageFile& r = *job.record;
        original = normal_path(picture_file_path(job.original_folder, r.ODateiname, r.ODateiart));
        if (clones) {
            const std::string& name = r.CDateiname.empty() ? r.ODateiname : r.CDateiname;
            clone = normal_path(picture_file_path(job.clone_folder, name, r.CDateiart));
        }
        if (thumbs) thumb = normal_path(picture_file_path(job.thumb_folder, r.TDateiname, r.TDateiart));
    }

    // True when this picture reads a file that earlier writes.
    bool reads_what_is_written_by(const PictureFiles& earlier) const {
        for (const std::string* written : {&earlier.clone, &earlier.thumb}) {
            if (written->empty()) continue;
            if (*written == original || *written == clone || *written == thumb) return true;
        }
        return false;
    }
};

// One picture taken ahead: its job, the picture object that processes it on
// a worker with a record of its own, and the gate that holds back what the
// worker would show before the picture's turn.
struct PicturePipeline::Ahead : TurnGate {
    enum class State { queued, running, done, taken_back };
    enum class Turn { waiting, now, never };

    Ahead(PictureJob j, PictureFiles f, bool only_pixels)
        : job(std::move(j)), files(std::move(f)), only_pixels(only_pixels) {}

    PictureJob job;
    PictureFiles files;
    // Only the pixels its making would make before any script of it runs
    // (PreparedPixels); the picture is made in its turn.
    const bool only_pixels;
    uint64_t need = 0;  // the memory it was judged to need
    ZNImageFile record_then;  // the run's record when the picture was taken ahead
    std::shared_ptr<ZNImageFile> own_record;
    std::shared_ptr<RunPicture> object;

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::queued;
    Turn turn = Turn::waiting;
    bool ok = false;
    ErrorInfo error;
    std::vector<std::string> runs_owed;  // script functions given by their text, to be run in turn
    std::shared_ptr<PreparedPixels> pixels;
    Clock::time_point started;
    double work_us = -1;  // from the start to the gate (or the end), on the worker

    bool wait_for_turn() override {
        if (work_us < 0) work_us = microseconds_since(started);
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return turn != Turn::waiting; });
        return turn == Turn::now;
    }

    void give_turn(Turn t) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            turn = t;
        }
        changed.notify_all();
    }

    // True when no worker had started on it; it is then never started.
    bool take_back() {
        std::lock_guard<std::mutex> lock(mutex);
        if (state != State::queued) return false;
        state = State::taken_back;
        return true;
    }

    bool queued() {
        std::lock_guard<std::mutex> lock(mutex);
        return state == State::queued;
    }

    // On the run's thread, a stop taken meanwhile (yielding_wait.h).
    void wait_until_done() {
        std::unique_lock<std::mutex> lock(mutex);
        wait_yielding(lock, changed, [this] { return state == State::done; });
    }

    // On the worker thread.
    void work() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (state == State::taken_back) return;
            state = State::running;
        }
        started = Clock::now();
        bool result = false;
        ErrorInfo e;
        std::shared_ptr<PreparedPixels> made;
        {
            // Making only pixels writes nothing and shows nothing, so it
            // waits for no turn.
            TurnGateScope scope(only_pixels ? nullptr : this);
            try {
                if (only_pixels) {
                    made = std::make_shared<PreparedPixels>();
                    result = object->can_be_made(e, made.get());
                } else {
                    result = object->DoIt(e);
                }
            } catch (const std::exception& x) {
                e = ErrorInfo{51, "DoIt", x.what()};
            } catch (...) {
                e = ErrorInfo{51, "DoIt", "unknown failure"};
            }
        }
        std::vector<std::string> owed = take_script_runs_owed();
        if (work_us < 0) work_us = microseconds_since(started);
        {
            std::lock_guard<std::mutex> lock(mutex);
            ok = result;
            error = std::move(e);
            runs_owed = std::move(owed);
            if (result) pixels = std::move(made);
            state = State::done;
        }
        changed.notify_all();
    }
};

PicturePipeline::PicturePipeline(RunPicture& picture, const CCloneEffekte& effects, MakeObject make_object,
                                 JobAt job_at, std::shared_ptr<PreparedPictures> prepared)
    : picture_(picture), effects_(effects), make_object_(std::move(make_object)), job_at_(std::move(job_at)),
      prepared_(std::move(prepared)) {
    if (serial_run_requested() || worker_count() == 0 || !picture.supports_processing_ahead()) return;
    // A clone made with scripts depends on the run's state in its turn:
    // ahead of it only its pixels are made, up to its first script. Text
    // stamps that write constant text only are the exception.
    std::map<std::string, std::string> stamp_texts;
    if (picture.ClonenDurchführen()) {
        std::optional<std::map<std::string, std::string>> texts;
        if (!script_function_defined("_clone")) texts = constant_stamp_texts(effects);
        if (texts) {
            stamp_texts = std::move(*texts);
        } else {
            only_pixels_ = true;
        }
    }
    if (!only_pixels_) set_outputs_ahead(std::move(stamp_texts));
    ahead_limit_ = worker_count();
    decision_ = AheadDecision(processing_ahead_requested());
}

PictureBudget::PictureBudget() : whole_(picture_memory_budget()) {
    const uint64_t blocks = std::min<uint64_t>(kept_block_limit(), whole_ / 4);
    set_kept_block_limit(blocks);
    pictures_ = whole_ - blocks;
}

PictureBudget::~PictureBudget() { set_kept_block_limit(kept_block_limit()); }

PicturePipeline::~PicturePipeline() {
    for (auto& [index, ahead] : in_flight_) give_up(*ahead);
    set_outputs_ahead({});
}

void PicturePipeline::give_up(Ahead& ahead) {
    if (ahead.take_back()) return;
    ahead.give_turn(Ahead::Turn::never);
    ahead.wait_until_done();
}

void PicturePipeline::give_up_all(size_t index) {
    for (auto& [i, ahead] : in_flight_) {
        give_up(*ahead);
        to_spare(std::move(ahead->object));
    }
    in_flight_.clear();
    in_flight_need_ = 0;
    next_ = index + 1;
}

void PicturePipeline::to_spare(std::shared_ptr<RunPicture> object) {
    if (!object) return;
    // A spare object holds no pixels until its next picture.
    object->release_buffers();
    spare_.push_back(std::move(object));
}

std::shared_ptr<RunPicture> PicturePipeline::free_object() {
    if (!spare_.empty()) {
        std::shared_ptr<RunPicture> object = std::move(spare_.back());
        spare_.pop_back();
        return object;
    }
    try {
        std::shared_ptr<RunPicture> object = make_object_();
        bildobjekt_konfigurieren(*object, effects_);
        return object->supports_processing_ahead() ? object : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void PicturePipeline::take_ahead(size_t index, size_t at_most, uint64_t turn_need) {
    if (ahead_limit_ == 0) return;
    const bool clones = picture_.ClonenDurchführen();
    const bool thumbs = picture_.ThumbDurchführen();
    std::optional<PictureFiles> current;
    // Pixels are made ahead as far as the memory budget leaves room; a
    // whole picture no further than one worker's worth ahead.
    while (in_flight_.size() < std::min(at_most, ahead_limit_) && (only_pixels_ || next_ <= index + ahead_limit_)) {
        std::optional<PictureJob> job = job_at_(next_);
        if (!job || job->record == nullptr) return;
        // Its pixels were made already (while the run learnt which pictures
        // can be made).
        if (only_pixels_ && prepared_ && prepared_->has(job->record)) {
            ++next_;
            continue;
        }
        PictureFiles files(*job, clones, thumbs);
        // Not before the pictures it depends on are done: those before it are
        // the one in its turn now and the ones in flight.
        if (!current) {
            std::optional<PictureJob> now = job_at_(index);
            if (now && now->record) current.emplace(*now, clones, thumbs);
        }
        if (current && files.reads_what_is_written_by(*current)) return;
        for (const auto& [other, ahead] : in_flight_) {
            if (files.reads_what_is_written_by(ahead->files)) return;
        }
        std::shared_ptr<RunPicture> object = free_object();
        if (!object) {
            ahead_limit_ = 0;
            return;
        }
        std::shared_ptr<Ahead> ahead = for_a_worker(*job, object);
        // Not while it would take the pictures in memory past the budget:
        // it waits, and so do the pictures after it.
        ahead->need = object->memory_need(true);
        if (turn_need + in_flight_need_ + ahead->need + kept_bytes() > budget_.pictures()) {
            object->ImageFile(nullptr);
            spare_.push_back(std::move(object));
            return;
        }
        if (!run_on_worker([ahead] { ahead->work(); })) {
            spare_.push_back(std::move(object));
            ahead_limit_ = 0;
            return;
        }
        in_flight_need_ += ahead->need;
        most_judged_ = std::max(most_judged_, turn_need + in_flight_need_);
        in_flight_.emplace(next_, std::move(ahead));
        ++next_;
    }
}

std::shared_ptr<PicturePipeline::Ahead> PicturePipeline::for_a_worker(const PictureJob& job,
                                                                      const std::shared_ptr<RunPicture>& object) {
    auto ahead = std::make_shared<Ahead>(
        job, PictureFiles(job, picture_.ClonenDurchführen(), picture_.ThumbDurchführen()), only_pixels_);
    ahead->record_then = *job.record;
    ahead->own_record = std::make_shared<ZNImageFile>(*job.record);
    ahead->object = object;
    object->OriginalPfad(job.original_folder);
    object->ClonePfad(job.clone_folder);
    object->ThumbPfad(job.thumb_folder);
    object->ImageFile(ahead->own_record);
    // It draws into the control picture in its turn (ZNImage::draw_preview).
    object->PictureBox(job.box);
    return ahead;
}

bool PicturePipeline::take_over(Ahead& done, const PictureJob& job, ErrorInfo& error) {
    done.own_record->copy(*job.record);
    picture_.take_results(*done.object);
    error = done.error;
    // The stamp texts the worker was given: their runs, now, leave what they
    // leave (the return value) where they would have.
    for (const std::string& name : done.runs_owed) {
        try {
            script_function_output(name);
        } catch (const std::exception&) {
        }
    }
    to_spare(std::move(done.object));
    return done.ok;
}

bool PicturePipeline::waits_for_a_worker(size_t index) const {
    const auto found = in_flight_.find(index);
    return found != in_flight_.end() && found->second->queued();
}

uint64_t PicturePipeline::turn_need(bool& alone) const {
    const uint64_t shared = picture_.memory_need(false);
    alone = shared + kept_bytes() > budget_.pictures();
    return alone ? std::min(shared, picture_.memory_need(true)) : shared;
}

bool PicturePipeline::DoIt(size_t index, const PictureJob& job, ErrorInfo& error) {
    // Shared out between threads, the read of the picture in its turn holds
    // more memory at once: where the budget would not hold that beside the
    // pixels kept, it is read on this thread alone.
    bool alone = false;
    const uint64_t need = turn_need(alone);
    const UnsharedReads unshared(alone);
    if (ahead_limit_ == 0 && in_flight_.empty()) {
        if (prepared_) picture_.use_prepared(prepared_->take(job.record));
        return picture_.DoIt(error);
    }
    // Pictures taken ahead that the run passed by are not reached any more.
    while (!in_flight_.empty() && in_flight_.begin()->first < index) {
        give_up(*in_flight_.begin()->second);
        in_flight_need_ -= in_flight_.begin()->second->need;
        to_spare(std::move(in_flight_.begin()->second->object));
        in_flight_.erase(in_flight_.begin());
    }
    std::shared_ptr<Ahead> mine;
    if (auto found = in_flight_.find(index); found != in_flight_.end()) {
        mine = std::move(found->second);
        in_flight_need_ -= mine->need;
        in_flight_.erase(found);
    }
    if (next_ <= index) next_ = index + 1;
    // The workers go on with the pictures after this one meanwhile, as far
    // as the memory this one takes leaves room.
    most_judged_ = std::max(most_judged_, need + in_flight_need_);
    take_ahead(index, decision_.in_flight(index, ahead_limit_), need);
    if (only_pixels_) return make_in_turn(index, job, mine, error);
    if (mine) {
        const bool unchanged = mine->job == job && *job.record == mine->record_then;
        bool taken = false;
        if (!mine->take_back()) {
            const Clock::time_point asked = Clock::now();
            mine->give_turn(unchanged ? Ahead::Turn::now : Ahead::Turn::never);
            mine->wait_until_done();
            decision_.taken_over(mine->work_us, microseconds_since(asked));
            taken = unchanged;
        }
        // Out of memory beside the pictures in flight: once more, alone.
        if (taken && !mine->ok && memory_ran_out(mine->error)) {
            taken = false;
            give_up_all(index);
        }
        if (taken) return take_over(*mine, job, error);
        to_spare(std::move(mine->object));
    }
    const Clock::time_point start = Clock::now();
    const bool ok = picture_.DoIt(error);
    decision_.in_turn(microseconds_since(start));
    return alone_if_out_of_memory(index, ok, error);
}

bool PicturePipeline::alone_if_out_of_memory(size_t index, bool ok, ErrorInfo& error) {
    if (ok || !memory_ran_out(error) || in_flight_.empty()) return ok;
    give_up_all(index);
    return picture_.DoIt(error);
}

uint64_t PicturePipeline::kept_bytes() const { return prepared_ ? prepared_->bytes() : 0; }

bool PicturePipeline::make_in_turn(size_t index, const PictureJob& job, const std::shared_ptr<Ahead>& mine,
                                   ErrorInfo& error) {
    // The pixels made of it before its turn: while the run learnt which
    // pictures can be made, or since on a worker.
    std::shared_ptr<PreparedPixels> pixels = prepared_ ? prepared_->take(job.record) : nullptr;
    if (mine) {
        if (!mine->take_back()) {
            const Clock::time_point asked = Clock::now();
            mine->wait_until_done();
            decision_.taken_over(mine->work_us, microseconds_since(asked));
            if (!pixels && mine->job == job && *job.record == mine->record_then) pixels = std::move(mine->pixels);
        }
        to_spare(std::move(mine->object));
    }
    picture_.use_prepared(std::move(pixels));
    const bool ok = picture_.DoIt(error);
    return alone_if_out_of_memory(index, ok, error);
}

void AheadDecision::note(double& average, double sample) {
    // A picture held up by the machine now and then does not turn the
    // decision back and forth.
    average = average < 0 ? sample : average + 0.1 * (sample - average);
}

void AheadDecision::in_turn(double work_us) { note(work_us_, work_us); }

void AheadDecision::taken_over(double work_us, double hand_over_us) {
    note(work_us_, work_us);
    if (ahead_ && ++handed_over_ > limit_) note(hand_over_us_, hand_over_us);
}

size_t AheadDecision::in_flight(size_t index, size_t limit) {
    if (always_) return limit;
    limit_ = limit;
    if (!ahead_ && index >= try_again_at_) {
        // Measured afresh: what handing over cost before says nothing now.
        ahead_ = true;
        handed_over_ = 0;
        hand_over_us_ = -1;
    } else if (ahead_ && handed_over_ >= 2 * limit && hand_over_us_ >= 0 && work_us_ >= 0) {
        if (hand_over_us_ > work_us_) {
            ahead_ = false;
            try_again_at_ = index + wait_;
            wait_ = std::min(2 * wait_, kLongestWait);
        } else {
            wait_ = kFirstWait;
        }
    }
    return ahead_ ? limit : 0;
}

}  // namespace galvora
